#pragma once

#include "platform/db/detail/runner.h"

struct pg_conn;
struct pg_cancel;

namespace db::detail {

// Runs statements on a native PostgreSQL connection, which it does not own, reading the
// rows one at a time as the server sends them, straight into the store.
class PgRunner : public Runner
{
public:
    explicit PgRunner(pg_conn* connection);
    ~PgRunner() override;
    PgRunner(const PgRunner&) = delete;
    PgRunner& operator=(const PgRunner&) = delete;

    Outcome run(const QString& text, const std::vector<Parameter>& params, bool keepRows, bool decimals,
                const exec::CancelToken& cancel) override;
    void runInto(const QString& text, const std::vector<Parameter>& params, bool decimals,
                 const exec::CancelToken& cancel, RowsReceiver& receiver) override;
    // libpq takes a connection from any thread while one thread at a time uses it.
    bool runsOnAnyThread() const override { return true; }
    bool isAlive() const override;
    // Asks the server to stop the statement running now, which then fails soon; from any
    // thread, and harmless when nothing runs.
    void interrupt() override;

private:
    void runOne(const QString& statement, const std::vector<Parameter>& params, bool keepRows, bool decimals,
                const exec::CancelToken& cancel, RowsReceiver* receiver, Outcome& outcome);
    void send(const QString& statement, const std::vector<Parameter>& params);

    pg_conn* m_connection;
    pg_cancel* m_cancel;
};

} // namespace db::detail
