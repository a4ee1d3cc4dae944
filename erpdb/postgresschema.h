#pragma once

#include "erpdb/pglink.h"

#include <string>

namespace erpdb {

// Creates (or completes) the ERP database on a PostgreSQL database: the schemas and tables
// of the SQLite files, norva.norva_session showing each session its own rows, the ERP's
// functions under the names of erpdb/install.h (one session's company, user and pending
// inconsistencies kept apart from every other's), and the role norva_user, whose password
// norva_set_role checks by challenge; the database keeps only the password's salted digest.
void createPostgresTables(PgLink& link, const std::string& rolePassword);

// A log-on role for an ERP user in this database, "user@database" in lower case, that may
// take norva_user; returns its name. Roles are the whole server's: a role of its own keeps
// another database's settings working. Its password is replaced when the role exists, and
// reaches the server only encrypted.
std::string createPostgresUser(PgLink& link, const std::string& user, const std::string& password);

// The indexes, separately, so that a bulk load runs before them.
void createPostgresIndexes(PgLink& link);

} // namespace erpdb
