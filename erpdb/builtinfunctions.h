#pragma once

#include <sqlite3.h>

namespace erpdb {

struct ConnectionState;

// Registers the firm's database built-ins: user, sysdate, decode, nvl, to_number,
// to_char and to_date. The connection takes ownership of state (allocated with new):
// it is deleted when the connection closes or these functions are registered again.
void registerBuiltinFunctions(sqlite3* db, ConnectionState* state);

} // namespace erpdb
