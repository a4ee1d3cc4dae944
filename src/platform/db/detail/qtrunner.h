#pragma once

#include "platform/db/detail/runner.h"

#include <mutex>

struct pg_cancel;
struct sqlite3;

namespace db::detail {

// Runs statements through the Qt driver of a named Qt connection: Oracle's path, and that of
// SQLite and PostgreSQL when a connection asks for Qt's driver.
class QtRunner : public Runner
{
public:
    explicit QtRunner(const QString& qtConnection)
        : m_qtConnection(qtConnection)
    {}

    Outcome run(const QString& text, const std::vector<Parameter>& params, bool keepRows, bool decimals,
                const exec::CancelToken& cancel) override;
    bool isAlive() const override;
    void interrupt() override;

private:
    class Interruptible;

    Outcome runOne(const QString& statement, const std::vector<Parameter>& params, bool keepRows,
                   bool decimals);

    QString m_qtConnection;
    // The driver's native handles while a text runs, for interrupt() from another thread:
    // a Qt connection may be touched only by its own thread.
    std::mutex m_interruptMutex;
    sqlite3* m_sqlite = nullptr;
    pg_cancel* m_cancel = nullptr;
};

} // namespace db::detail
