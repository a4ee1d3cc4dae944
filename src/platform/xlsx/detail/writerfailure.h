#pragma once

#include <QString>

namespace xlsx::detail {

// Throws xlsx::Error: where, then libxlsxwriter's text for lxwError, then the system's reason
// when there is one.
[[noreturn]] void failOn(int lxwError, const QString& where, const QString& reason = QString());
// "Sheet!B7" for the zero-based row 6, column 1.
QString cellName(const QString& sheetName, int row, int column);

} // namespace xlsx::detail
