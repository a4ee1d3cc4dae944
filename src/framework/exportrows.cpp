#include "framework/exportrows.h"

#include "platform/db/dataset.h"
#include "platform/xlsx/worksheet.h"

#include <QDateTime>
#include <vector>

namespace framework {
namespace {

// The zero date-time, 30/12/1899, is what a null date field gives.
const QDateTime zeroDateTime(QDate(1899, 12, 30), QTime(0, 0));

}  // namespace

void exportRows(db::DataSet& rows, xlsx::Worksheet& sheet) {
    rows.first();
    const int count = rows.fieldCount();
    std::vector<db::Field> fields;
    fields.reserve(count);
    for (int c = 0; c < count; ++c) {
        fields.push_back(rows.field(c));
        sheet.setText(0, c, fields.back().displayName());
    }
    int r = 0;
    while (!rows.eof()) {
        ++r;
        for (int c = 0; c < count; ++c) {
            const db::Field& field = fields[c];
            switch (field.dataType()) {
            case db::DataType::Float:
                sheet.setNumber(r, c, field.asFloat());
                break;
            case db::DataType::Integer:
                sheet.setNumber(r, c, static_cast<double>(field.asInteger()));
                break;
            case db::DataType::DateTime:
                sheet.setDateTime(r, c, field.isNull() ? zeroDateTime : field.asDateTime());
                break;
            default:
                sheet.setText(r, c, field.asString());
                break;
            }
        }
        rows.next();
    }
}

}  // namespace framework
