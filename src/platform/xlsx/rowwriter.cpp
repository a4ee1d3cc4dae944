/*
 * Writes the cells a RowSource produces straight to the library's worksheet, at the row kept in
 * m_row. Each setter converts its value, writes it and hands the result code to check, which turns
 * a failure into an error naming the cell. The caller fills a row and then calls nextRow, since
 * the library flushes rows left behind.
 */
#include "platform/xlsx/rowwriter.h"

#include "platform/xlsx/detail/serialdate.h"
#include "platform/xlsx/packagewriter.h"
#include "platform/xlsx/detail/writerfailure.h"
#include "platform/xlsx/error.h"

#include <QDateTime>
#include <QStringEncoder>

#include <xlsxwriter.h>

#include <cmath>

namespace xlsx {

// sheetName is kept by reference, so the string must outlive the RowWriter.
RowWriter::RowWriter(detail::PackageWriter& package, lxw_worksheet* sheet, const QString& sheetName,
                     int firstRow, lxw_format* dateFormat, lxw_format* dateTimeFormat)
    : m_package(package)
    , m_sheet(sheet)
    , m_sheetName(sheetName)
    , m_row(firstRow)
    , m_dateFormat(dateFormat)
    , m_dateTimeFormat(dateTimeFormat)
{}

void RowWriter::setText(int column, const QString& text)
{
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    // requiredSpace is an upper bound, so the buffer may be longer than the text; the null written
    // at the end pointer marks where it really stops.
    m_utf8.resize(static_cast<std::size_t>(toUtf8.requiredSpace(text.size())) + 1);
    char* end = toUtf8.appendToBuffer(m_utf8.data(), text);
    *end = '\0';
    setText(column, m_utf8.data());
}

void RowWriter::setText(int column, const char* utf8)
{
    check(worksheet_write_string(m_sheet, static_cast<lxw_row_t>(m_row), static_cast<lxw_col_t>(column), utf8,
                                 nullptr),
          column);
}

void RowWriter::setNumber(int column, double value)
{
    setNumber(column, value, QString());
}

void RowWriter::setNumber(int column, double value, const QString& numberFormat)
{
    // Tested before numberFormat is called, so a refused value adds no style to the file.
    if (!std::isfinite(value))
        throw Error("A worksheet cell cannot hold an infinite or undefined number");
    check(worksheet_write_number(m_sheet, static_cast<lxw_row_t>(m_row), static_cast<lxw_col_t>(column),
                                 value, m_package.numberFormat(numberFormat)),
          column);
}

void RowWriter::setDate(int column, const QDate& date)
{
    check(worksheet_write_number(m_sheet, static_cast<lxw_row_t>(m_row), static_cast<lxw_col_t>(column),
                                 detail::serialDay(date), m_dateFormat),
          column);
}

void RowWriter::setDateTime(int column, const QDateTime& dateTime)
{
    check(worksheet_write_number(m_sheet, static_cast<lxw_row_t>(m_row), static_cast<lxw_col_t>(column),
                                 detail::serialDateTime(dateTime), m_dateTimeFormat),
          column);
}

void RowWriter::check(int error, int column) const
{
    if (error != LXW_NO_ERROR)
        detail::failOn(error, detail::cellName(m_sheetName, m_row, column));
}

} // namespace xlsx
