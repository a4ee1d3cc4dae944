/*
 * Keeps a process-wide registry of initialisers, each removed with its SqliteHook.
 */
#include "platform/db/sqlitehook.h"

#include <map>

namespace db {

namespace {

std::map<int, SqliteHook::Initializer>& initializers()
{
    static std::map<int, SqliteHook::Initializer> registered;
    return registered;
}

} // namespace

SqliteHook::SqliteHook(Initializer initializer)
{
    static int lastId = 0;
    // Rising ids make the map's key order the registration order.
    m_id = ++lastId;
    initializers().emplace(m_id, std::move(initializer));
}

SqliteHook::~SqliteHook()
{
    initializers().erase(m_id);
}

void SqliteHook::runAll(sqlite3* handle)
{
    // Walking a copy lets an initialiser add or remove hooks meanwhile.
    const std::map<int, Initializer> current = initializers();
    for (const auto& entry : current)
        entry.second(handle);
}

} // namespace db
