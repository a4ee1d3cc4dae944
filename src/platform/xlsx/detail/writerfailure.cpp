/*
 * Turns libxlsxwriter error codes and zero-based cell positions into readable text for error
 * messages.
 */
#include "platform/xlsx/detail/writerfailure.h"

#include "platform/xlsx/error.h"

#include <xlsxwriter.h>

namespace xlsx::detail {

void failOn(int lxwError, const QString& where, const QString& reason)
{
    QString text = where + QStringLiteral(": ")
                   + QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(lxwError)));
    if (!reason.isEmpty())
        text += QLatin1Char(' ') + reason;
    // toStdString() encodes as UTF-8, so what() must be decoded as UTF-8 to keep accented sheet
    // names intact.
    throw Error(text.toStdString());
}

QString cellName(const QString& sheetName, int row, int column)
{
    char name[LXW_MAX_CELL_NAME_LENGTH];
    // The casts go to unsigned library types, so row and column must not be negative.
    lxw_rowcol_to_cell(name, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column));
    return sheetName + QLatin1Char('!') + QString::fromLatin1(name);
}

} // namespace xlsx::detail
