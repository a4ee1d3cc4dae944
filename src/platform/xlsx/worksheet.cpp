#include "platform/xlsx/worksheet.h"

#include "platform/xlsx/error.h"

#include <QDateTime>

#include <xlsxwriter.h>

#include <cmath>

namespace xlsx {
namespace {

const QDate zeroDay(1899, 12, 30);

void checkCell(int row, int column)
{
    if (row < 0 || row >= LXW_ROW_MAX || column < 0 || column >= LXW_COL_MAX)
        throw Error(QStringLiteral("Cell (row %1, column %2) lies outside the worksheet")
                        .arg(row).arg(column).toStdString());
}

void checkColumn(int column)
{
    if (column < 0 || column >= LXW_COL_MAX)
        throw Error(QStringLiteral("Column %1 lies outside the worksheet").arg(column).toStdString());
}

// Day count from 30/12/1899, counting the 29/02/1900 that spreadsheets believe in.
double serialDay(const QDate& date)
{
    if (!date.isValid())
        throw Error("Invalid date for a worksheet cell");
    if (date != zeroDay && (date.year() < 1900 || date.year() > 9999))
        throw Error(QStringLiteral("Date %1 lies outside the years 1900 to 9999")
                        .arg(date.toString(Qt::ISODate)).toStdString());
    const qint64 days = zeroDay.daysTo(date);
    return static_cast<double>(days > 0 && days < 61 ? days - 1 : days);
}

} // namespace

Worksheet::Worksheet(QString name)
    : m_name(std::move(name))
{
}

void Worksheet::clear()
{
    m_rows.clear();
}

void Worksheet::setText(int row, int column, const QString& text)
{
    Cell& c = at(row, column);
    c.type = CellType::Text;
    c.number = 0;
    c.text = text;
}

void Worksheet::setNumber(int row, int column, double value)
{
    if (!std::isfinite(value))
        throw Error("A worksheet cell cannot hold an infinite or undefined number");
    Cell& c = at(row, column);
    c.type = CellType::Number;
    c.number = value;
    c.text.clear();
}

void Worksheet::setDate(int row, int column, const QDate& date)
{
    const double serial = serialDay(date);
    Cell& c = at(row, column);
    c.type = CellType::Date;
    c.number = serial;
    c.text.clear();
}

void Worksheet::setDateTime(int row, int column, const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        throw Error("Invalid date-time for a worksheet cell");
    const double serial = serialDay(dateTime.date())
        + dateTime.time().msecsSinceStartOfDay() / 86400000.0;
    Cell& c = at(row, column);
    c.type = CellType::DateTime;
    c.number = serial;
    c.text.clear();
}

const Worksheet::Cell& Worksheet::cell(int row, int column) const
{
    static const Cell empty;
    checkCell(row, column);
    if (row >= rowCount() || column >= static_cast<int>(m_rows[row].size()))
        return empty;
    return m_rows[row][column];
}

void Worksheet::setColumnWidth(int column, double width)
{
    checkColumn(column);
    if (!(width >= 0 && width <= 255))
        throw Error(QStringLiteral("Column width %1 lies outside 0 to 255").arg(width).toStdString());
    m_columnWidths[column] = width;
}

double Worksheet::columnWidth(int column) const
{
    checkColumn(column);
    const auto it = m_columnWidths.find(column);
    return it == m_columnWidths.end() ? defaultColumnWidth : it->second;
}

Worksheet::Cell& Worksheet::at(int row, int column)
{
    checkCell(row, column);
    if (row >= rowCount())
        m_rows.resize(row + 1);
    std::vector<Cell>& cells = m_rows[row];
    if (column >= static_cast<int>(cells.size()))
        cells.resize(column + 1);
    return cells[column];
}

} // namespace xlsx
