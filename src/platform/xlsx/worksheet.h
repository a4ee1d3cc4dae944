#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QDate;
class QDateTime;

namespace xlsx {

// One sheet of a workbook held in memory: its name, its cells and its column widths.
// Rows and columns are zero-based; a cell outside the sheet's limits throws xlsx::Error.
// A cell takes 16 bytes and its text lives as UTF-8 in one buffer of the sheet, so a sheet of
// millions of cells costs little more than its values.
class Worksheet {
public:
    enum class CellType : unsigned char { Empty, Text, Number, Date, DateTime };

    // A copy of one cell. Dates and date-times hold their spreadsheet serial day number in
    // `number`.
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

    Cell cell(int row, int column) const;
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    // Cells of a row up to its last one set, for the writer.
    int columnCount(int row) const { return static_cast<int>(m_rows.at(row).size()); }
    CellType type(int row, int column) const { return m_rows.at(row).at(column).type; }
    double number(int row, int column) const { return m_rows.at(row).at(column).value.number; }
    // The text of a text cell, UTF-8 and null-terminated, valid until the sheet changes.
    const char* utf8Text(int row, int column) const;

    // Width in characters of the default font, as spreadsheet applications count it.
    void setColumnWidth(int column, double width);
    double columnWidth(int column) const;
    const std::map<int, double>& columnWidths() const { return m_columnWidths; }

private:
    struct Slot {
        union {
            double number;
            std::uint64_t text;  // offset of the text in m_texts
        } value;
        CellType type = CellType::Empty;
    };

    Slot& at(int row, int column);
    void set(int row, int column, CellType type, double number);

    QString m_name;
    std::vector<std::vector<Slot>> m_rows;
    // The texts of text cells, each ending in a null; a text replaced stays until clear().
    std::string m_texts;
    std::map<int, double> m_columnWidths;
};

} // namespace xlsx
