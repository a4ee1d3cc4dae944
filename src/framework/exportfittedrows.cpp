/*
 * Copies a data set into a worksheet in one pass, choosing each cell's kind from the field's text,
 * not from its declared type. The titles are written while the first record is handled, so an
 * empty data set leaves the sheet without a title row.
 */
#include "framework/exportfittedrows.h"

#include "platform/db/dataset.h"
#include "platform/db/session.h"
#include "platform/xlsx/worksheet.h"

#include <QDate>
#include <QLocale>
#include <algorithm>

namespace framework {
namespace {

// Spreadsheets refuse wider columns.
constexpr double maxWidth = 255;

// Widths only grow, and the margin is added only when they do: a 12-character title on a width of
// 10 gives 15, which a 14-character value then leaves alone.
void widen(xlsx::Worksheet& sheet, int column, int length, int margin)
{
    if (sheet.columnWidth(column) < length)
        sheet.setColumnWidth(column, std::min<double>(length + margin, maxWidth));
}

} // namespace

void exportFittedRows(db::DataSet& rows, xlsx::Worksheet& sheet, int columns)
{
    const QLocale locale;
    const QString dateFormat = db::Session::defaultSession().shortDateFormat();
    rows.first();
    for (int r = 1; !rows.eof(); ++r) {
        for (int c = 0; c < columns; ++c) {
            const db::Field field = rows.field(c);
            if (r == 1) {
                const QString title = field.displayName();
                widen(sheet, c, static_cast<int>(title.size()), 3);
                sheet.setText(0, c, title);
            }
            const QString text = field.asString();
            if (!field.isNull())
                widen(sheet, c, static_cast<int>(text.size()), 10);
            // The number is tried first, so text that reads both ways becomes a number.
            bool isNumber = false;
            const double number = locale.toDouble(text, &isNumber);
            if (isNumber) {
                sheet.setNumber(r, c, number);
                continue;
            }
            const QDate date = QDate::fromString(text, dateFormat);
            // Empty text passes neither reading and leaves its cell unwritten.
            if (date.isValid())
                sheet.setDate(r, c, date);
            else if (!text.isEmpty())
                sheet.setText(r, c, text);
        }
        rows.next();
    }
}

} // namespace framework
