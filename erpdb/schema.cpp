/*
 * Lays out the ERP database in SQLite as a main file plus one attached database per schema. Tables
 * and indexes come from compiled-in scripts and need the schemas attached first, which is the
 * order createDatabase follows. The attach functions skip schemas that are already attached, so
 * they can be called again on the same connection. They differ in where a schema comes from: a
 * file that may be created, a file that must exist, or memory.
 */
#include "erpdb/schema.h"

#include "erpdb/schemasql.h"
#include "erpdb/statement.h"

#include <filesystem>

namespace erpdb {
namespace {

void attach(sqlite3* db, const std::string& path, const std::string& schema)
{
    // The path is bound, so quotes in it need no escaping; the schema name becomes part of the
    // statement and must be a plain identifier.
    Statement(db, "attach database ?1 as " + schema).bind(1, path).run();
}

bool isAttached(sqlite3* db, const std::string& schema)
{
    // SQLite returns null when the connection has no database of that name.
    return sqlite3_db_filename(db, schema.c_str()) != nullptr;
}

} // namespace

const std::vector<std::string>& schemaNames()
{
    static const std::vector<std::string> names{"norva_fis", "norva_fin", "norva_ven", "norva_mat",
                                                "norva_pcp"};
    return names;
}

std::string schemaFilePath(const std::string& dir, const std::string& schema)
{
    return (std::filesystem::path(dir) / (schema + ".db")).string();
}

void createTables(sqlite3* db)
{
    execute(db, detail::schemaSql("erp"));
    for (const auto& schema : schemaNames())
        execute(db, detail::schemaSql(schema.c_str()));
}

void createIndexes(sqlite3* db)
{
    execute(db, detail::schemaSql("indexes"));
}

void attachSchemas(sqlite3* db, const std::string& dir)
{
    for (const auto& schema : schemaNames()) {
        if (!isAttached(db, schema))
            attach(db, schemaFilePath(dir, schema), schema);
    }
}

void attachSchemaFiles(sqlite3* db)
{
    const char* mainFile = sqlite3_db_filename(db, "main");
    // An in-memory or temporary main database has no file name, and so no folder to search.
    if (!mainFile || !*mainFile)
        return;
    const std::string dir = std::filesystem::path(mainFile).parent_path().string();
    // An ERP database lacking one of its schema files would fail later on "no such table"
    // without naming the file; a plain SQLite file simply gets no schemas.
    bool erpDatabase = Statement(db, "select 1 from main.sqlite_master where name = 'erp_config'").step();
    // Either sign is enough: the erp_config table or a single schema file. With norva_fis.db alone
    // beside the main file, the loop below attaches it and then throws for norva_fin.
    for (const auto& schema : schemaNames())
        erpDatabase = erpDatabase || std::filesystem::exists(schemaFilePath(dir, schema));
    if (!erpDatabase)
        return;
    for (const auto& schema : schemaNames()) {
        const std::string path = schemaFilePath(dir, schema);
        if (isAttached(db, schema))
            continue;
        // This test must precede the attach, since SQLite would create an empty database for a
        // missing file on a connection opened with the create flag.
        if (!std::filesystem::is_regular_file(path))
            throw DatabaseError("the ERP database " + std::string(mainFile) + " lacks its schema file " + path
                                + " (erp-demo-db DIR creates a complete one)");
        attach(db, path, schema);
    }
}

void attachInMemory(sqlite3* db)
{
    for (const auto& schema : schemaNames()) {
        // Each attach of ":memory:" makes a separate database, so the schemas share no tables.
        if (!isAttached(db, schema))
            attach(db, ":memory:", schema);
    }
}

std::string createDatabase(const std::string& dir)
{
    std::filesystem::create_directories(dir);
    const std::string mainPath = (std::filesystem::path(dir) / kMainFileName).string();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(mainPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   nullptr);
    try {
        // A failed open usually still yields a handle, which holds the message and must be closed;
        // it is null when memory ran out.
        if (rc != SQLITE_OK)
            throw DatabaseError(db ? sqlite3_errmsg(db) : "out of memory");
        attachSchemas(db, dir);
        createTables(db);
        createIndexes(db);
    } catch (...) {
        // Statements of the failed step are finalized during unwinding, before this close, which
        // would refuse while one was open. Closing a null handle does nothing.
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
    return mainPath;
}

} // namespace erpdb
