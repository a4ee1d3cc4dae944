/*
 * Runs statements through the native PostgreSQL runner and checks values, parameters, errors and
 * cancelling. Qt's driver opens the connection and the native runner works on the same one, so
 * Qt's reading of a value can serve as the expected result. Several tests end with a plain "select
 * 42", because a runner that leaves a result unread or a copy unfinished would spoil the next
 * statement. The tests need a PostgreSQL server.
 */
#include "platform/db/detail/pgrunner.h"
#include "platform/db/detail/qtrunner.h"
#include "platform/db/error.h"
#include "support/postgresserver.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

using db::DataType;
using db::Parameter;
using db::detail::Outcome;

// The native runner on the server of the test run, beside Qt's driver on the same connection.
class PgRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VEN118_REQUIRE_POSTGRES();
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name());
        ASSERT_TRUE(database.open()) << database.lastError().text().toStdString();
        // The driver's handle is a QVariant holding a pg_conn pointer, so constData() gives the
        // address of that pointer, which is cast and then read. The connection still belongs to
        // Qt.
        m_native = std::make_unique<db::detail::PgRunner>(
            *static_cast<pg_conn* const*>(database.driver()->handle().constData()));
        m_qt = std::make_unique<db::detail::QtRunner>(name());
    }

    void TearDown() override
    {
        // The runners go first because they work on the connection closed below. Passing false
        // keeps database() from opening it again, and removeDatabase() expects that no copy of the
        // QSqlDatabase is left.
        m_native.reset();
        m_qt.reset();
        QSqlDatabase::database(name(), false).close();
        QSqlDatabase::removeDatabase(name());
    }

    static QString name() { return QStringLiteral("pgrunner_test"); }

    Outcome run(const QString& text, const std::vector<Parameter>& params = {}, bool decimals = false)
    {
        return m_native->run(text, params, true, decimals, {});
    }

    // Returns a marker when nothing was thrown, so a missing error shows up as a readable mismatch
    // in the test that expected one.
    QString errorOf(const QString& text)
    {
        try {
            run(text);
        } catch (const db::Error& error) {
            return error.message();
        }
        return QStringLiteral("<no error>");
    }

    std::unique_ptr<db::detail::PgRunner> m_native;
    std::unique_ptr<db::detail::QtRunner> m_qt;
};

TEST_F(PgRunnerTest, EveryTypeReadsAsQtsDriverReadsIt)
{
    // Beside the common types the list has edge cases: infinity, a blank-padded char(4), an empty
    // text, an interval, an array, and nulls of several types.
    const char* expressions[] = {
        "true",
        "false",
        "9000000000::int8",
        "-5::int4",
        "7::int2",
        "0.1::float8",
        "1.5::float4",
        "'-Infinity'::float8",
        "12.345::numeric(10,3)",
        "-123456789.5::numeric",
        "'São Paulo'::varchar(20)",
        "'ab'::char(4)",
        "''::text",
        "date '2026-02-28'",
        "timestamp '2026-02-28 23:59:58.123456'",
        "'\\x00ff41'::bytea",
        "interval '1 day 02:00'",
        "'{1,2}'::int[]",
        "null::int4",
        "null::numeric(10,2)",
        "null::text",
        "null::date",
        "null::bytea",
    };
    // The flag goes to both runners alike, so the two ways of reading numerics are each compared
    // with Qt.
    for (const bool decimals : {false, true}) {
        for (const char* expression : expressions) {
            SCOPED_TRACE(std::string(expression) + (decimals ? " with decimals" : ""));
            const QString text = QStringLiteral("select %1 as v").arg(QString::fromUtf8(expression));
            const Outcome native = m_native->run(text, {}, true, decimals, {});
            const Outcome qt = m_qt->run(text, {}, true, decimals, {});
            ASSERT_TRUE(native.rows);
            ASSERT_EQ(native.rows->rowCount(), 1);
            const db::detail::Column& ours = native.rows->column(0);
            const db::detail::Column& theirs = qt.rows->column(0);
            EXPECT_EQ(ours.name(), QStringLiteral("v"));
            EXPECT_EQ(ours.declaredType(), theirs.declaredType());
            // The scale is compared only where the column is declared Decimal.
            if (theirs.declaredType() == DataType::Decimal) {
                EXPECT_EQ(ours.scale(), theirs.scale());
            }
            EXPECT_EQ(ours.isNull(0), theirs.isNull(0));
            EXPECT_EQ(ours.value(0), theirs.value(0));
        }
    }
}

TEST_F(PgRunnerTest, NotANumberStaysNotANumber)
{
    // NaN is unequal to itself, so it cannot be in the comparison with Qt's values above and is
    // tested with isnan instead.
    const Outcome outcome = run(QStringLiteral("select 'NaN'::float8, 'NaN'::numeric"));
    EXPECT_TRUE(std::isnan(outcome.rows->column(0).real(0)));
    EXPECT_TRUE(std::isnan(outcome.rows->column(1).real(0)));
}

TEST_F(PgRunnerTest, ParametersReachTheServerAsTheirValues)
{
    std::vector<Parameter> params{Parameter(QStringLiteral("a")), Parameter(QStringLiteral("t")),
                                  Parameter(QStringLiteral("f")), Parameter(QStringLiteral("ts")),
                                  Parameter(QStringLiteral("n"))};
    params[0].setInteger(4);
    // The quote and the comment mark would change the statement if the value were pasted into it;
    // it must come back as the same plain text.
    params[1].setText(QStringLiteral("x' or 1=1 --"));
    params[2].setFloat(0.1);
    params[3].setDateTime(QDateTime(QDate(2026, 12, 15), QTime(13, 45, 30, 250)));
    params[4].setNull();
    // The parser has to tell three uses of the colon apart: :a and :A are one parameter (4 * 4 =
    // 16), ::int is a cast, and ':a' in quotes stays text.
    const Outcome outcome = run(
        QStringLiteral("select :a::int * :A::int, :t::text, ':a',"
                       " :f::numeric = 0.1, :ts::timestamp = timestamp '2026-12-15 13:45:30.25',"
                       " :n::int is null"),
        params);
    const db::detail::RowStore& rows = *outcome.rows;
    EXPECT_EQ(rows.column(0).value(0), QVariant(qint64(16)));
    EXPECT_EQ(rows.column(1).value(0), QVariant(QStringLiteral("x' or 1=1 --")));
    EXPECT_EQ(rows.column(2).value(0), QVariant(QStringLiteral(":a")));
    // The last three results are comparisons made by the server, and a true one reads as the
    // integer 1. The 250 milliseconds set above must equal .25 seconds.
    for (int column = 3; column < 6; ++column)
        EXPECT_EQ(rows.column(column).value(0), QVariant(qint64(1))) << column;
}

TEST_F(PgRunnerTest, AFailureAfterRowsArrivedLeavesTheConnectionReady)
{
    // The divisor is zero only at g = 50000, after 49999 good rows, so the error comes in the
    // middle of a large result.
    const QString error = errorOf(QStringLiteral("select 1 / (50000 - g) from generate_series(1, 60000) g"));
    EXPECT_TRUE(error.contains(QStringLiteral("division by zero"))) << error.toStdString();
    EXPECT_TRUE(m_native->isAlive());
    // libpq accepts no new statement until the results of the last one are read to their end, so
    // this works only if the runner did that after the error.
    EXPECT_EQ(run(QStringLiteral("select 42")).rows->column(0).value(0), QVariant(qint64(42)));
}

TEST_F(PgRunnerTest, RowsNotAskedForAreReadAndDropped)
{
    // The first false asks for no rows. The 20000 that the server sends must still be taken off
    // the connection, or the next statement would fail.
    const Outcome outcome = m_native->run(QStringLiteral("select g from generate_series(1, 20000) g"), {},
                                          false, false, {});
    EXPECT_FALSE(outcome.rows);
    EXPECT_EQ(outcome.rowsAffected, 0);
    EXPECT_EQ(run(QStringLiteral("select 42")).rows->column(0).value(0), QVariant(qint64(42)));
}

TEST_F(PgRunnerTest, ACopyEndsInsteadOfWaitingForTheClient)
{
    run(QStringLiteral("create temp table copied (i int)"));
    // After this statement the server waits for data from the client. The runner has to end the
    // copy itself, or the call would never return.
    const QString error = errorOf(QStringLiteral("copy copied from stdin"));
    EXPECT_TRUE(error.contains(QStringLiteral("COPY from the client is not supported")))
        << error.toStdString();
    // In the other direction the server sends the data, and the copy must run to its end without
    // an error.
    EXPECT_NO_THROW(run(QStringLiteral("copy (select g from generate_series(1, 1000) g) to stdout")));
    // The refused copy has stored nothing, and the connection still answers.
    EXPECT_EQ(run(QStringLiteral("select count(*) from copied")).rows->column(0).value(0),
              QVariant(qint64(0)));
}

TEST_F(PgRunnerTest, InterruptStopsTheStatementRunningNow)
{
    // Shared by both threads: the canceller polls it while the main thread is blocked in run().
    std::atomic<bool> done{false};
    // The cancel may come before the statement reaches the server; it is asked again until
    // the statement has ended.
    std::thread canceller([this, &done] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            m_native->interrupt();
        }
    });
    // Sleeps far longer than the 50 ms between cancels. If no cancel worked, the call would return
    // the "<no error>" marker after a minute.
    const QString error = errorOf(QStringLiteral("select pg_sleep(60)"));
    done = true;
    // Joining before the next statement makes sure that no further cancel is asked for while
    // "select 42" runs.
    canceller.join();
    EXPECT_TRUE(error.contains(QStringLiteral("canceling statement due to user request")))
        << error.toStdString();
    // A cancel ends the statement and not the session, so the same connection goes on working.
    EXPECT_TRUE(m_native->isAlive());
    EXPECT_EQ(run(QStringLiteral("select 42")).rows->column(0).value(0), QVariant(qint64(42)));
}

} // namespace
