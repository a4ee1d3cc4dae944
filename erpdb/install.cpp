/*
 * Prepares a fresh SQLite connection as an ERP session. The schemas are attached first, then the
 * starting user is read from the main database, and last the functions are registered on a
 * ConnectionState that they share.
 */
#include "erpdb/install.h"

#include "erpdb/builtinfunctions.h"
#include "erpdb/connectionstate.h"
#include "erpdb/erpprocedures.h"
#include "erpdb/schema.h"
#include "erpdb/statement.h"

#include <algorithm>
#include <cctype>

namespace erpdb {
namespace {

void attachSessionSchema(sqlite3* db)
{
    if (sqlite3_db_filename(db, "norva") != nullptr)
        return;
    execute(db, "attach database ':memory:' as norva;"
                "create table norva.norva_session (name text, c_value text, n_value number);"
                "create table norva.dual (dummy text);"
                "insert into norva.dual values ('X');");
}

std::string initialUser(sqlite3* db)
{
    const char* fromUri = sqlite3_uri_parameter(sqlite3_db_filename(db, "main"), "user");
    std::string user = fromUri ? fromUri : "";
    // A "user" parameter that is present but empty still wins: default_user is read only when the
    // parameter is absent.
    if (!fromUri) {
        try {
            Statement query(db, "select value from main.erp_config where name = 'default_user'");
            if (query.step())
                user = query.text(0);
        } catch (const DatabaseError&) {
            // A database without the ERP's settings table has no default user.
        }
    }
    std::transform(user.begin(), user.end(), user.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return user;
}

} // namespace

void install(sqlite3* db)
{
    attachSchemaFiles(db);
    attachSessionSchema(db);
    execute(db, "pragma case_sensitive_like = on");

    auto* state = new ConnectionState;
    try {
        // No function holds the state yet, so a failure here must delete it before the exception
        // goes on.
        state->user = initialUser(db);
    } catch (...) {
        delete state;
        throw;
    }
    registerBuiltinFunctions(db, state);
    registerErpProcedures(db, state);
}

} // namespace erpdb
