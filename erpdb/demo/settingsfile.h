#pragma once

#include <string>

namespace erpdb {

// Writes the installation settings of a demo database as an INI file readable only by
// its owner:
//   [database]
//   driver=QSQLITE
//   server_name=<main database file>
//   user_name=<user>
//   password=<random>
//   role_password=<random>
// The passwords are drawn at random for each file and appear nowhere else.
void writeSettingsFile(const std::string& path, const std::string& serverName, const std::string& userName);

} // namespace erpdb
