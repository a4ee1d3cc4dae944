#pragma once

#include "erpdb/pglink.h"

#include <string>

namespace erpdb {

// Creates (or completes) the ERP database on a PostgreSQL database: the schemas and tables
// of the SQLite files, norva.norva_session showing each session its own rows, the ERP's
// functions under the names of erpdb/install.h (one session's company, user and pending
// inconsistencies kept apart from every other's), and the role norva_user, whose password
// norva_set_role checks.
void createPostgresTables(PgLink& link, const std::string& rolePassword);

// The indexes, separately, so that a bulk load runs before them.
void createPostgresIndexes(PgLink& link);

} // namespace erpdb
