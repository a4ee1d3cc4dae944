#pragma once

#include "platform/xlsx/rowsource.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QDate;
class QDateTime;

namespace xlsx {

// One sheet of a workbook: its name, its cells and its column widths, and optionally a source of
// further rows that are produced only while the workbook is written.
// Rows and columns are zero-based; a cell outside the sheet's limits throws xlsx::Error.
// A cell set here takes 16 bytes and its text lives as UTF-8 in one buffer of the sheet; rows
// of a RowSource take no memory of the sheet at all.
class Worksheet
{
public:
    enum class CellType : unsigned char { Empty, Text, Number, Date, DateTime };

    // A copy of one cell. Dates and date-times hold their spreadsheet serial day number in
    // `number`.
    struct Cell
    {
        CellType type = CellType::Empty;
        double number = 0;
        QString text;
    };

    static constexpr double defaultColumnWidth = 8.43;

    explicit Worksheet(QString name);

    // The name is checked against the spreadsheet rules when the workbook is saved.
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // Empties every cell and drops the row source; column widths stay.
    void clear();

    // Rows written after the cells set here, from row rowCount() on, every time the workbook is
    // saved. The sheet keeps the source until clear() or another source replaces it.
    void setRowSource(std::shared_ptr<RowSource> source) { m_rowSource = std::move(source); }
    RowSource* rowSource() const { return m_rowSource.get(); }

    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double value);
    // 30/12/1899, the zero day of date-time values, is written as serial 0; other dates
    // must lie between 1900 and 9999.
    void setDate(int row, int column, const QDate& date);
    void setDateTime(int row, int column, const QDateTime& dateTime);

    // A cell set here; the rows of a row source are not held and read as empty.
    Cell cell(int row, int column) const;
    // Rows of cells set here; a row source's rows are not counted.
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
    struct Slot
    {
        union {
            double number;
            std::uint64_t text; // offset of the text in m_texts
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
    std::shared_ptr<RowSource> m_rowSource;
};

} // namespace xlsx
