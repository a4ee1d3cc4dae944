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

// A log-on role for an ERP user, named as the user in lower case, that may take norva_user;
// its password is replaced when the role exists.
void createPostgresUser(PgLink& link, const std::string& user, const std::string& password);

// The indexes, separately, so that a bulk load runs before them.
void createPostgresIndexes(PgLink& link);

} // namespace erpdb
