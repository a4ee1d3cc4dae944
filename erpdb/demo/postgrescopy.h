#pragma once

#include "erpdb/pglink.h"

#include <sqlite3.h>

namespace erpdb {

// Copies every row of the ERP database open on db (schemas attached) into the same tables
// on PostgreSQL with COPY, table by table, in blocks of rows.
void copyToPostgres(sqlite3* db, PgLink& link);

} // namespace erpdb
