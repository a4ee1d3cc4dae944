#pragma once

#include "platform/db/detail/rowstore.h"
#include "platform/db/parameter.h"

#include <QString>

#include <memory>
#include <vector>

struct sqlite3;

namespace db::detail {

/// What running a statement text gave: the rows of its last statement with result
/// columns (when wanted) and the rows changed.
struct Outcome
{
    std::unique_ptr<RowStore> rows;
    int rowsAffected = 0;
};

/// Runs every statement of text on a native SQLite handle. Throws db::Error carrying
/// SQLite's message. With decimals, columns declared with a scale are typed Decimal (the
/// connection's "ENABLE BCD"); otherwise they are Float.
Outcome runOnSqlite(sqlite3 *handle, const QString &text, const std::vector<Parameter> &params,
                    bool keepRows, bool decimals = false);

/// Runs text through the Qt driver of the named Qt connection. Throws db::Error carrying
/// the database's message. decimals as for runOnSqlite.
Outcome runOnQt(const QString &qtConnection, const QString &text,
                const std::vector<Parameter> &params, bool keepRows, bool decimals = false);

/// The parameter named name (letter case ignored), which must have a value.
const Parameter &boundParam(const std::vector<Parameter> &params, const QString &name);

} // namespace db::detail
