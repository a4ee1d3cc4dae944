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
    bool isAlive() const override { return true; }
    void interrupt() override;

private:
    sqlite3* m_handle;
};

} // namespace db::detail
