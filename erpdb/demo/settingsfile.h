#pragma once

#include <string>

namespace erpdb {

// Writes the installation settings of a demo database (io::SettingsFile, so any server or
// user name reads back as written), whole or not at all and readable only by its owner:
//   [database]
//   driver=QSQLITE
//   server_name=<main database file>
//   user_name=<user>
//   password=<random>
//   role_password=<random>
// The passwords are drawn at random for each file and appear nowhere else. Throws
// io::WriteError when the file cannot be written.
void writeSettingsFile(const std::string& path, const std::string& serverName, const std::string& userName);

// The same for a demo database on a PostgreSQL server: driver=QPSQL, host_name, port and
// database_name as conninfo (libpq's form) or libpq's environment gives them, the user's
// log-on role and password, and the role password, which the database holds as a digest.
void writePostgresSettingsFile(const std::string& path, const std::string& conninfo,
                               const std::string& logOnRole, const std::string& password,
                               const std::string& rolePassword);

// 24 letters and digits drawn at random.
std::string randomPassword();

} // namespace erpdb
