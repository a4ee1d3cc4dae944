/*
 * Stores a sheet's cells as rows of small slots that grow on demand, for the writer to read back
 * on save. The setters go through at, which checks the position and creates missing slots, and
 * then fill in type and value together. A slot's union holds either a number or an offset into
 * m_texts, so the type has to be read before the value.
 */
#include "platform/xlsx/worksheet.h"

#include "platform/xlsx/detail/serialdate.h"
#include "platform/xlsx/error.h"

#include <QDateTime>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace xlsx {
namespace {

void checkCell(int row, int column)
{
    if (row < 0 || row >= LXW_ROW_MAX || column < 0 || column >= LXW_COL_MAX)
        throw Error(QStringLiteral("Cell (row %1, column %2) lies outside the worksheet")
                        .arg(row)
                        .arg(column)
                        .toStdString());
}

void checkColumn(int column)
{
    if (column < 0 || column >= LXW_COL_MAX)
        throw Error(QStringLiteral("Column %1 lies outside the worksheet").arg(column).toStdString());
}

} // namespace

Worksheet::Worksheet(QString name)
    : m_name(std::move(name))
{}

void Worksheet::clear()
{
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_texts.clear();
    m_texts.shrink_to_fit();
    m_rowSource.reset();
}

void Worksheet::setText(int row, int column, const QString& text)
{
    Slot& c = at(row, column);
    c.type = CellType::Text;
    // An offset survives reallocation of the buffer, where a pointer would not. Storing "ab" and
    // then "c" gives offsets 0 and 3, the null after "ab" taking the third byte.
    c.value.text = m_texts.size();
    const QByteArray utf8 = text.toUtf8();
    m_texts.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    m_texts.push_back('\0');
}

void Worksheet::setNumber(int row, int column, double value)
{
    // Refused before at is called, so a bad value does not enlarge the sheet.
    if (!std::isfinite(value))
        throw Error("A worksheet cell cannot hold an infinite or undefined number");
    set(row, column, CellType::Number, value);
}

void Worksheet::setDate(int row, int column, const QDate& date)
{
    set(row, column, CellType::Date, detail::serialDay(date));
}

void Worksheet::setDateTime(int row, int column, const QDateTime& dateTime)
{
    set(row, column, CellType::DateTime, detail::serialDateTime(dateTime));
}

Worksheet::Cell Worksheet::cell(int row, int column) const
{
    checkCell(row, column);
    Cell copy;
    if (row >= rowCount() || column >= static_cast<int>(m_rows[row].size()))
        return copy;
    const Slot& slot = m_rows[row][column];
    copy.type = slot.type;
    if (slot.type == CellType::Text)
        copy.text = QString::fromUtf8(utf8Text(row, column));
    else if (slot.type != CellType::Empty)
        copy.number = slot.value.number;
    return copy;
}

const char* Worksheet::utf8Text(int row, int column) const
{
    const Slot& slot = m_rows.at(row).at(column);
    return slot.type == CellType::Text ? m_texts.c_str() + slot.value.text : "";
}

void Worksheet::setColumnWidth(int column, double width)
{
    checkColumn(column);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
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

// Setting row 2, column 4 on an empty sheet creates three rows, of which only the last has slots:
// five, the first four Empty. The returned reference holds only until the sheet next grows.
Worksheet::Slot& Worksheet::at(int row, int column)
{
    checkCell(row, column);
    if (row >= rowCount())
        m_rows.resize(row + 1);
    std::vector<Slot>& cells = m_rows[row];
    if (column >= static_cast<int>(cells.size())) {
        // Rows are mostly filled left to right up to a known width: grow them by the
        // sheet's widest row so far rather than doubling.
        const std::size_t wanted = static_cast<std::size_t>(column) + 1;
        // The guide is the row just above: if it has 10 cells, setting column 0 here reserves 10
        // slots at once but creates only one.
        if (cells.capacity() < wanted)
            cells.reserve(std::max(wanted, row > 0 ? m_rows[row - 1].size() : wanted));
        cells.resize(wanted, Slot{{0}, CellType::Empty});
    }
    return cells[column];
}

void Worksheet::set(int row, int column, CellType type, double number)
{
    Slot& c = at(row, column);
    c.type = type;
    c.value.number = number;
}

} // namespace xlsx
