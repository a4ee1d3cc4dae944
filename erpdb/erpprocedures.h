#pragma once

#include <sqlite3.h>

namespace erpdb {

struct ConnectionState;

// Registers the ERP's procedures, packages and functions under SQLite names (see
// install.h for the list); their state lives in state, which the caller keeps alive.
void registerErpProcedures(sqlite3* db, ConnectionState* state);

} // namespace erpdb
