#pragma once

#include "platform/db/detail/column.h"

struct sqlite3_stmt;

namespace db::detail {

// The column for result column index of a prepared SQLite statement, typed by its
// declaration: dates and times as DateTime, fixed-point with a scale as Decimal when
// decimals is set. Without a declaration the first value decides.
Column sqliteColumn(sqlite3_stmt* statement, int index, bool decimals);

} // namespace db::detail
