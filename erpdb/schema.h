#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

namespace erpdb {

// The main database file of an ERP database folder; each schema is a file beside it.
inline constexpr const char* kMainFileName = "erp.db";

// The ERP's schemas kept in files, in the order they are attached.
const std::vector<std::string>& schemaNames();

// dir/<schema>.db
std::string schemaFilePath(const std::string& dir, const std::string& schema);

// Creates every table (and, separately, the indexes) on a connection with the schemas attached.
void createTables(sqlite3* db);
void createIndexes(sqlite3* db);

// Attaches every schema from its file in dir, creating missing files.
void attachSchemas(sqlite3* db, const std::string& dir);

// Attaches each schema whose file lies beside the connection's main database file; for an
// ERP database, throws DatabaseError naming a schema file that is missing.
void attachSchemaFiles(sqlite3* db);

// Attaches every schema as an empty in-memory database, for tests on a throwaway database.
void attachInMemory(sqlite3* db);

// Creates (or completes) the ERP database in dir; returns the main file's path.
std::string createDatabase(const std::string& dir);

} // namespace erpdb
