#pragma once

#include <QString>

#include <string>

class QDate;
class QDateTime;

struct lxw_worksheet;
struct lxw_format;

namespace xlsx {

namespace detail {
class PackageWriter;
}

// The cells of a RowSource's rows, written straight into the file being saved. Rows go out in
// order: cells are set on the current row, then nextRow() moves on; a row cannot be returned to.
// A cell outside the sheet's limits throws xlsx::Error naming the cell.
class RowWriter
{
public:
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    // The current row, zero-based.
    int row() const { return m_row; }
    void nextRow() { ++m_row; }

    // An empty text leaves the cell empty, as Worksheet::setText does.
    void setText(int column, const QString& text);
    // utf8 is null-terminated.
    void setText(int column, const char* utf8);
    void setNumber(int column, double value);
    // A number shown in numberFormat, in the spreadsheet's own notation ("#,##0.000"); cells
    // with the same format share one style of the file.
    void setNumber(int column, double value, const QString& numberFormat);
    // Same rules as Worksheet::setDate and Worksheet::setDateTime.
    void setDate(int column, const QDate& date);
    void setDateTime(int column, const QDateTime& dateTime);

private:
    friend class detail::PackageWriter;
    RowWriter(detail::PackageWriter& package, lxw_worksheet* sheet, const QString& sheetName, int firstRow,
              lxw_format* dateFormat, lxw_format* dateTimeFormat);

    void check(int error, int column) const;

    detail::PackageWriter& m_package;
    lxw_worksheet* m_sheet;
    const QString& m_sheetName;
    int m_row;
    lxw_format* m_dateFormat;
    lxw_format* m_dateTimeFormat;
    // Reused for every text, so a cell costs no allocation of ours.
    std::string m_utf8;
};

} // namespace xlsx
