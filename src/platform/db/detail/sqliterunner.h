#pragma once

#include "platform/db/detail/runner.h"

struct sqlite3;

namespace db::detail {

// Runs statements on a native SQLite handle, which it does not own.
class SqliteRunner : public Runner
{
public:
    explicit SqliteRunner(sqlite3* handle)
        : m_handle(handle)
    {}

    Outcome run(const QString& text, const std::vector<Parameter>& params, bool keepRows, bool decimals,
                const exec::CancelToken& cancel) override;
    void runInto(const QString& text, const std::vector<Parameter>& params, bool decimals,
                 const exec::CancelToken& cancel, RowsReceiver& receiver) override;
    // SQLite takes a handle from any thread while one thread at a time uses it.
    bool runsOnAnyThread() const override { return true; }
    bool isAlive() const override { return true; }
    void interrupt() override;

private:
    Outcome runAll(const QString& text, const std::vector<Parameter>& params, bool keepRows, bool decimals,
                   const exec::CancelToken& cancel, RowsReceiver* receiver);

    sqlite3* m_handle;
};

} // namespace db::detail
