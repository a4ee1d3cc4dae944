#include "platform/xlsx/detail/writerfailure.h"

#include "platform/xlsx/error.h"

#include <xlsxwriter.h>

#include <cstring>

namespace xlsx::detail {

void failOn(int lxwError, const QString& where, int systemError)
{
    QString text = where + QStringLiteral(": ")
        + QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(lxwError)));
    if (systemError)
        text += QLatin1Char(' ') + QString::fromLocal8Bit(std::strerror(systemError));
    throw Error(text.toStdString());
}

QString cellName(const QString& sheetName, int row, int column)
{
    char name[LXW_MAX_CELL_NAME_LENGTH];
    lxw_rowcol_to_cell(name, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column));
    return sheetName + QLatin1Char('!') + QString::fromLatin1(name);
}

} // namespace xlsx::detail
