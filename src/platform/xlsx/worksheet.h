#pragma once

#include <QString>

#include <map>
#include <vector>

class QDate;
class QDateTime;

namespace xlsx {

// One sheet of a workbook held in memory: its name, its cells and its column widths.
// Rows and columns are zero-based; a cell outside the sheet's limits throws xlsx::Error.
class Worksheet {
public:
    enum class CellType : unsigned char { Empty, Text, Number, Date, DateTime };

    // Dates and date-times hold their spreadsheet serial day number in `number`.
    struct Cell {
        CellType type = CellType::Empty;
        double number = 0;
        QString text;
    };

    static constexpr double defaultColumnWidth = 8.43;

    explicit Worksheet(QString name);

    // The name is checked against the spreadsheet rules when the workbook is saved.
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // Empties every cell; column widths stay.
    void clear();

    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double value);
    // 30/12/1899, the zero day of date-time values, is written as serial 0; other dates
    // must lie between 1900 and 9999.
    void setDate(int row, int column, const QDate& date);
    void setDateTime(int row, int column, const QDateTime& dateTime);

    const Cell& cell(int row, int column) const;
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    const std::vector<Cell>& row(int row) const { return m_rows.at(row); }

    // Width in characters of the default font, as spreadsheet applications count it.
    void setColumnWidth(int column, double width);
    double columnWidth(int column) const;
    const std::map<int, double>& columnWidths() const { return m_columnWidths; }

private:
    Cell& at(int row, int column);

    QString m_name;
    std::vector<std::vector<Cell>> m_rows;
    std::map<int, double> m_columnWidths;
};

} // namespace xlsx
