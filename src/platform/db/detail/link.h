#pragma once

#include "platform/db/dialect.h"
#include "platform/db/detail/runner.h"
#include "platform/db/handle.h"

#include <QString>

#include <atomic>
#include <memory>

struct sqlite3;

namespace db::detail {

// One physical connection of the session, shared by its owner and its adopters.
struct Link
{
    QString qtName;
    Dialect dialect = Dialect::SQLite;
    sqlite3* sqlite = nullptr;
    std::unique_ptr<Runner> runner;
    Handle handle = 0;
    bool open = false;
    // True while a statement runs in the background; the runner serves one at a time.
    std::atomic<bool> fetching{false};
};

} // namespace db::detail
