#pragma once

#include <functional>

struct sqlite3;

namespace db {

// While alive, runs its initialiser on the native handle of every SQLite connection the
// session logs on, right after it opens and before the after-connect handler.
// An initialiser reports failure by throwing (db::Error); the log-on then fails.
class SqliteHook
{
public:
    using Initializer = std::function<void(sqlite3*)>;

    explicit SqliteHook(Initializer initializer);
    ~SqliteHook();

    SqliteHook(const SqliteHook&) = delete;
    SqliteHook& operator=(const SqliteHook&) = delete;

    // Runs every live initialiser on handle, in registration order.
    static void runAll(sqlite3* handle);

private:
    int m_id;
};

} // namespace db
