// Loadable SQLite extension that gives the sqlite3 shell the development database's
// functions (decode, to_number, user, ...), so the shell runs the report's SQLite texts
// as they are:  sqlite3 DIR/erp.db '.load build/bench/bench/libreports_erpdb_extension'
#include "erpdb/install.h"

#include <sqlite3.h>

#include <cstring>
#include <exception>

extern "C" int sqlite3_extension_init(sqlite3* db, char** error, const sqlite3_api_routines*)
{
    try {
        erpdb::install(db);
    } catch (const std::exception& e) {
        // The shell frees the message with sqlite3_free.
        *error = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}
