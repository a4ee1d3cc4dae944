/*
 * Checks that a cancel token stops a statement at each moment it can arrive: before the call,
 * between the query's own check and the start of the statement, while it runs, and after it has
 * ended. The fixture makes a fresh database with an empty probe table and opens one connection,
 * which the queries find by name. Each test then triggers the token, expects the Cancelled
 * exception where a statement was due to run, and uses plain queries without a token to show that
 * the connection still answers and the table is unchanged.
 */
#include "platform/db/connection.h"
#include "platform/db/faultinjector.h"
#include "platform/db/query.h"
#include "platform/exec/cancelled.h"
#include "support/erpbackend.h"
#include "support/postgresserver.h"

#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

namespace {

using testsupport::Backend;

// Counts to a trillion: hours of work, so only an interrupt ends it before the test times out.
const char* const kEndless =
    "with recursive c(n) as (select 1 union all select n + 1 from c where n < 1000000000000)"
    " select count(*) from c";

// Cancels a token when a statement is about to start: after the query's own look at the token,
// before the database has a statement to interrupt.
class CancelAtTheStart final : public db::FaultInjector
{
public:
    // Installs itself as the current injector and keeps the one it displaced, so that the
    // destructor can put that one back.
    explicit CancelAtTheStart(exec::CancelToken cancel)
        : m_cancel(std::move(cancel))
        , m_previous(replace(this))
    {}
    // Copying is deleted below because a second object would restore the injector a second time.
    ~CancelAtTheStart() override { replace(m_previous); }
    CancelAtTheStart(const CancelAtTheStart&) = delete;
    CancelAtTheStart& operator=(const CancelAtTheStart&) = delete;

    std::optional<Fault> before(const QString&, const QString&) override
    {
        // The member is a copy of the test's token, and cancelling it must reach the token given
        // to execute, as the test relies on the two sharing their state.
        m_cancel.cancel();
        // An empty optional injects no fault, so the cancelled token is the one thing that can
        // stop the statement.
        return std::nullopt;
    }

private:
    exec::CancelToken m_cancel;
    FaultInjector* m_previous;
};

class QueryCancelTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::PostgreSQL) {
            VEN118_REQUIRE_POSTGRES();
        }
        m_database = std::make_unique<testsupport::ErpDatabase>(
            GetParam(),
            QStringLiteral("db_querycancel_%1").arg(QLatin1String(testsupport::backendName(GetParam()))));
        m_database->execute(QStringLiteral("create table main.cancel_probe (n integer)"));
        m_connection.setName(QStringLiteral("Data_Base"));
        m_connection.setDriver(m_database->driver());
        m_connection.setParameters(m_database->parameters());
        m_connection.open();
    }

    int scalar(const QString& sql)
    {
        db::Query query;
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql(sql);
        query.open();
        return query.field(0).asInteger();
    }

    // SetUp creates the table as main.cancel_probe on both backends, but on PostgreSQL the tests'
    // own statements must name it under the norva schema.
    QString probeTable() const
    {
        return GetParam() == Backend::PostgreSQL ? QStringLiteral("norva.cancel_probe")
                                                 : QStringLiteral("main.cancel_probe");
    }

    // Declared before the connection so that it is destroyed after it: members go in reverse
    // order, and the database must outlive the session opened on it.
    std::unique_ptr<testsupport::ErpDatabase> m_database;
    db::Connection m_connection;
};

TEST_P(QueryCancelTest, LongQueryCancelledFromAnotherThreadThrowsCancelledAndKeepsTheConnection)
{
    // Kept to compare after the cancel: an equal handle shows that the connection was not replaced
    // in order to recover.
    const db::Handle before = m_connection.handle();
    db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(QString::fromLatin1(kEndless));
    const exec::CancelToken cancel;
    std::thread canceller([cancel] {
        // The wait gives open, which blocks this test's thread, time to get the statement running,
        // so the cancel interrupts work already under way.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel.cancel();
    });
    EXPECT_THROW(query.open(cancel), exec::Cancelled);
    // Joined before anything else is checked, since destroying a thread that is still joinable
    // ends the whole program.
    canceller.join();
    EXPECT_FALSE(query.isActive());
    EXPECT_EQ(m_connection.handle(), before);
    EXPECT_EQ(scalar(QStringLiteral("select 40 + 2")), 42);
}

TEST_P(QueryCancelTest, StatementOfACancelledTokenNeverRuns)
{
    db::Query insert;
    insert.setDatabaseName(QStringLiteral("Data_Base"));
    insert.setSql(QStringLiteral("insert into %1 values (1)").arg(probeTable()));
    const exec::CancelToken cancel;
    cancel.cancel();
    EXPECT_THROW(insert.execute(cancel), exec::Cancelled);
    // A count of 0 shows that the insert left no row, which the exception alone would not prove.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1").arg(probeTable())), 0);
}

// The insertion takes seconds when left to run; stopped, it leaves the table as it was.
TEST_P(QueryCancelTest, CancelJustBeforeTheStatementStartsStopsItAsItRuns)
{
    db::Query insert;
    insert.setDatabaseName(QStringLiteral("Data_Base"));
    insert.setSql(
        QStringLiteral("insert into %1 with recursive c(n) as (select 1 union all select n + 1 from c"
                       " where n < 3000000) select n from c")
            .arg(probeTable()));
    const exec::CancelToken cancel;
    {
        // The block limits the injector to this one execute. It is removed before the counting
        // queries below, which then run without it.
        const CancelAtTheStart late(cancel);
        EXPECT_THROW(insert.execute(cancel), exec::Cancelled);
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1").arg(probeTable())), 0);
    EXPECT_EQ(scalar(QStringLiteral("select 40 + 2")), 42);
}

TEST_P(QueryCancelTest, CancelAfterTheQueryEndedTouchesNeitherItNorTheClosedConnection)
{
    db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(QStringLiteral("select 7"));
    const exec::CancelToken cancel;
    query.open(cancel);
    EXPECT_EQ(query.field(0).asInteger(), 7);
    // The token outlives both the query and the connection's session here, so the cancel on the
    // next line has nothing left to interrupt. The query after it must still give 8, with the
    // connection opening again by itself.
    m_connection.close();
    cancel.cancel();
    EXPECT_EQ(scalar(QStringLiteral("select 8")), 8);
}

VEN118_ON_EVERY_BACKEND(QueryCancelTest);

} // namespace
