#pragma once

#include <QString>

namespace xlsx::detail {

// Throws xlsx::Error: where, then libxlsxwriter's text for lxwError, then the system's text for
// systemError when it is not 0.
[[noreturn]] void failOn(int lxwError, const QString& where, int systemError = 0);
// "Sheet!B7" for the zero-based row 6, column 1.
QString cellName(const QString& sheetName, int row, int column);

} // namespace xlsx::detail
