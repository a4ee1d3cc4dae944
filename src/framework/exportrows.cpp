/*
 * Feeds a data set to a worksheet in two stages: exportRows() writes the titles at once and gives
 * the sheet a row source, whose writeRows() later walks the records and picks each cell's kind by
 * field type. The source keeps only a reference, so the data set has to outlive it.
 */
#include "framework/exportrows.h"

#include "platform/db/dataset.h"
#include "platform/xlsx/rowwriter.h"
#include "platform/xlsx/worksheet.h"

#include <QDateTime>

#include <memory>

namespace framework {
namespace {

// The zero date-time, 30/12/1899, is what a null date field gives.
const QDateTime& zeroDateTime()
{
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    return zero;
}

} // namespace

void ExportRowSource::writeRows(xlsx::RowWriter& rows)
{
    const int count = m_rows.fieldCount();
    // Fields and types are fetched once, before the walk. This relies on a db::Field giving the
    // current record's value as the data set moves.
    std::vector<db::Field> fields;
    std::vector<db::DataType> types;
    fields.reserve(count);
    types.reserve(count);
    for (int c = 0; c < count; ++c) {
        fields.push_back(m_rows.field(c));
        types.push_back(fields.back().dataType());
    }
    for (m_rows.first(); !m_rows.eof(); m_rows.next()) {
        for (int c = 0; c < count; ++c) {
            const db::Field& field = fields[c];
            switch (types[c]) {
            case db::DataType::Float:
                rows.setNumber(c, field.asFloat());
                break;
            case db::DataType::Integer:
                // The cell takes a double, which holds integers exactly up to 2^53.
                rows.setNumber(c, static_cast<double>(field.asInteger()));
                break;
            case db::DataType::DateTime:
                rows.setDateTime(c, field.isNull() ? zeroDateTime() : field.asDateTime());
                break;
            default:
                rows.setText(c, field.asString());
                break;
            }
        }
        rows.nextRow();
    }
}

void exportRows(db::DataSet& rows, xlsx::Worksheet& sheet)
{
    const int count = rows.fieldCount();
    // Display names are read now; one changed before the save does not reach the sheet.
    for (int c = 0; c < count; ++c)
        sheet.setText(0, c, rows.field(c).displayName());
    sheet.setRowSource(std::make_shared<ExportRowSource>(rows));
}

} // namespace framework
