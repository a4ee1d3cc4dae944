/*
 * Opens queries whose rows arrive while the caller goes on, and checks what the caller may rely on
 * meanwhile. openInBackground() starts the fetch, waitForRows() blocks until enough rows are
 * published or the fetch ends, and close(), destruction, a closed connection or a cancel token
 * stops it early. A running fetch occupies its connection, so the tests run a small scalar query
 * afterwards to prove that it is free again. Statements that would take hours make sure a fetch is
 * still running when a test interferes with it.
 */
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/exec/cancelled.h"
#include "support/erpbackend.h"
#include "support/postgresserver.h"

#include <chrono>
#include <climits>
#include <thread>

#include <gtest/gtest.h>

namespace {

using testsupport::Backend;

// Rows without end, streamed as they are counted: only a stop ends the statement.
const char* const kEndlessRows =
    "with recursive c(n) as (select 1 union all select n + 1 from c where n < 1000000000000)"
    " select n from c";
// Hours of work before its one row: only an interrupt ends it.
const char* const kEndlessCount = "with recursive c(n) as (select 1 union all select n + 1 from c where n < "
                                  "1000000000000) select count(*) from c";
// Several batches of mixed values.
const char* const kMixed = "with recursive c(n) as (select 1 union all select n + 1 from c where n < 5000)"
                           " select n, 'item ' || n as name, n * 0.5 as half,"
                           " case when n % 7 = 0 then null else n end as sparse from c";
// Fails on its 3000th row, both databases refusing the absolute value of the smallest integer.
const char* const kFailsHalfWay =
    "with recursive c(n) as (select 1 union all select n + 1 from c where n < 5000)"
    " select n, abs(case when n < 3000 then n else -9223372036854775807 - 1 end)"
    " as v from c";

// Runs each test once per backend. The backend decides whether a fetch really overlaps with the
// caller, so tests that need the overlap ask fetchesInBackground() and skip themselves otherwise.
class QueryBackgroundTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::PostgreSQL) {
            VEN118_REQUIRE_POSTGRES();
        }
        // The backend's name is part of the database name, so the runs for different backends do
        // not meet in one database.
        m_database = std::make_unique<testsupport::ErpDatabase>(
            GetParam(),
            QStringLiteral("db_querybackground_%1").arg(QLatin1String(testsupport::backendName(GetParam()))));
        m_connection.setName(QStringLiteral("Data_Base"));
        m_connection.setDriver(m_database->driver());
        m_connection.setParameters(m_database->parameters());
        m_connection.open();
        m_query.setObjectName(QStringLiteral("Q_Fundo"));
        m_query.setDatabaseName(QStringLiteral("Data_Base"));
    }

    // Qt's drivers run on the thread that opened them: their open ends before it returns.
    bool fetchesInBackground() const { return GetParam() != Backend::QtSqlite; }

    // Opens a plain query on the same connection as m_query. It throws while a fetch holds that
    // connection, so a returned number is proof that the connection is usable.
    int scalar(const QString& sql)
    {
        db::Query query;
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql(sql);
        query.open();
        return query.field(0).asInteger();
    }

    // Destroyed from the bottom up: the query goes first, then the connection, then the database
    // both depend on.
    std::unique_ptr<testsupport::ErpDatabase> m_database;
    db::Connection m_connection;
    db::Query m_query;
};

TEST_P(QueryBackgroundTest, RowsAreThoseOfAPlainOpen)
{
    db::Query plain;
    plain.setDatabaseName(QStringLiteral("Data_Base"));
    plain.setSql(QString::fromLatin1(kMixed));
    plain.open();
    ASSERT_EQ(plain.recordCount(), 5000);

    m_query.setSql(QString::fromLatin1(kMixed));
    m_query.openInBackground();
    // No result reaches INT_MAX rows, so this waits for the end of the fetch and returns the full
    // count, 5000.
    EXPECT_EQ(m_query.waitForRows(INT_MAX), 5000);
    EXPECT_FALSE(m_query.isFetching());
    ASSERT_EQ(m_query.recordCount(), 5000);
    ASSERT_EQ(m_query.fieldCount(), plain.fieldCount());
    EXPECT_EQ(m_query.row(), 0);
    for (int column = 0; column < plain.fieldCount(); ++column) {
        // Names, types and cells must equal those of the plain open, nulls included: sparse is
        // null in every seventh row, across all batches.
        EXPECT_EQ(m_query.field(column).name(), plain.field(column).name());
        EXPECT_EQ(m_query.field(column).dataType(), plain.field(column).dataType());
        for (int row = 0; row < plain.recordCount(); ++row)
            ASSERT_EQ(m_query.value(row, column), plain.value(row, column))
                << "row " << row << " column " << column;
    }
}

TEST_P(QueryBackgroundTest, WaitForRowsReturnsPublishedRowsWhileTheFetchGoesOn)
{
    if (!fetchesInBackground())
        GTEST_SKIP() << "Qt's drivers fetch on the calling thread";
    m_query.setSql(QString::fromLatin1(kEndlessRows));
    m_query.openInBackground();
    // Rows are published in batches, so more than the 5000 asked for may be ready. The statement
    // has no end within reach, hence the fetch must still be running when this returns.
    const int ready = m_query.waitForRows(5000);
    EXPECT_GE(ready, 5000);
    EXPECT_TRUE(m_query.isFetching());
    EXPECT_GE(m_query.readyRows(), ready);
    EXPECT_GE(m_query.recordCount(), ready);
    // Rows count from zero and n from one, so row 4999 holds 5000. Published rows can be read
    // while later ones are still arriving.
    EXPECT_EQ(m_query.value(4999, 0).toLongLong(), 5000);
    m_query.close();
    EXPECT_FALSE(m_query.isActive());
    EXPECT_FALSE(m_query.isFetching());
    EXPECT_EQ(m_query.readyRows(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select 40 + 2")), 42);
}

TEST_P(QueryBackgroundTest, CloseOrDestructionStopsTheFetchAndFreesTheConnection)
{
    if (!fetchesInBackground())
        GTEST_SKIP() << "Qt's drivers fetch on the calling thread";
    // The two need different ways of stopping: the first can end between rows, the second never
    // delivers one and has to be interrupted inside the database.
    for (const char* sql : {kEndlessRows, kEndlessCount}) {
        m_query.setSql(QString::fromLatin1(sql));
        m_query.openInBackground();
        EXPECT_TRUE(m_query.isFetching());
        m_query.close();
        EXPECT_FALSE(m_query.isActive());
        EXPECT_EQ(scalar(QStringLiteral("select 7")), 7) << sql;

        auto dropped = std::make_unique<db::Query>();
        dropped->setDatabaseName(QStringLiteral("Data_Base"));
        dropped->setSql(QString::fromLatin1(sql));
        dropped->openInBackground();
        // Destroyed without a close(): the destructor itself has to end the fetch, or the scalar
        // below would find the connection taken.
        dropped.reset();
        EXPECT_EQ(scalar(QStringLiteral("select 8")), 8) << sql;
    }
}

TEST_P(QueryBackgroundTest, OtherStatementsOnTheConnectionFailWhileAFetchRuns)
{
    if (!fetchesInBackground())
        GTEST_SKIP() << "Qt's drivers fetch on the calling thread";
    m_query.setSql(QString::fromLatin1(kEndlessCount));
    m_query.openInBackground();
    try {
        // The second statement is refused with an error instead of waiting, which here would mean
        // waiting for hours.
        scalar(QStringLiteral("select 1"));
        FAIL() << "a second statement ran beside the fetch";
    } catch (const db::Error& error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("still fetching")))
            << error.message().toStdString();
    }
    // Closing the connection also ends the fetch and closes its data set. The scalar after it
    // shows that the next query opens the connection again by itself.
    m_connection.close();
    EXPECT_FALSE(m_query.isActive());
    EXPECT_EQ(scalar(QStringLiteral("select 9")), 9);
}

TEST_P(QueryBackgroundTest, AFailureHalfWayIsRethrownAndClosesTheDataSet)
{
    m_query.setSql(QString::fromLatin1(kFailsHalfWay));
    // Both calls belong together. Where the fetch runs on the calling thread, the error already
    // comes out of openInBackground(); elsewhere it comes out of the wait.
    const auto openAndWait = [this] {
        m_query.openInBackground();
        m_query.waitForRows(INT_MAX);
    };
    try {
        openAndWait();
        FAIL() << "the statement did not fail";
    } catch (const db::Error& error) {
        // The database's own text.
        const char* expected = GetParam() == Backend::PostgreSQL ? "out of range" : "integer overflow";
        EXPECT_TRUE(error.message().contains(QLatin1String(expected))) << error.message().toStdString();
    }
    EXPECT_FALSE(m_query.isActive());
    EXPECT_FALSE(m_query.isFetching());
    EXPECT_EQ(scalar(QStringLiteral("select 5")), 5);
}

TEST_P(QueryBackgroundTest, AFailureSeenFromAnotherThreadIsRethrownThere)
{
    if (!fetchesInBackground())
        GTEST_SKIP() << "Qt's drivers fetch on the calling thread";
    m_query.setSql(QString::fromLatin1(kFailsHalfWay));
    m_query.openInBackground();
    bool threw = false;
    // The error must not escape the thread function, as that would end the program. It is noted in
    // threw, which is read only after the join.
    std::thread reader([&] {
        try {
            m_query.waitForRows(INT_MAX);
        } catch (const db::Error&) {
            threw = true;
        }
    });
    reader.join();
    EXPECT_TRUE(threw);
    // The data set's own thread settles it: closed, the failure thrown once more there.
    EXPECT_THROW(m_query.isFetching(), db::Error);
    EXPECT_FALSE(m_query.isActive());
}

TEST_P(QueryBackgroundTest, CancelStopsTheFetchWithCancelled)
{
    for (const char* sql : {kEndlessRows, kEndlessCount}) {
        m_query.setSql(QString::fromLatin1(sql));
        // The thread captures a copy of the token, and cancelling the copy must reach the one
        // passed to the query. The pause of 300 ms lets the statement get going first.
        const exec::CancelToken cancel;
        std::thread canceller([cancel] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            cancel.cancel();
        });
        // On Qt's driver openInBackground() does not return before the statement ends, so there
        // the cancel has to strike inside that call and not in the wait.
        const auto openAndWait = [&] {
            m_query.openInBackground(cancel);
            m_query.waitForRows(INT_MAX);
        };
        EXPECT_THROW(openAndWait(), exec::Cancelled) << sql;
        // EXPECT_THROW goes on after a failure, so the join is reached either way; destroying a
        // thread that was not joined would terminate the program.
        canceller.join();
        EXPECT_FALSE(m_query.isActive());
        EXPECT_EQ(scalar(QStringLiteral("select 6")), 6);
    }
}

VEN118_ON_EVERY_BACKEND(QueryBackgroundTest);

} // namespace
