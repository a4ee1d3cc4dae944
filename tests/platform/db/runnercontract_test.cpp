/*
 * Runs one set of tests over four ways of executing statements, SQLite and PostgreSQL each through
 * Qt and through the native library, and expects the same results from all. The fixture opens a Qt
 * connection in every case, hands the runner either the raw handle inside it or just its name, and
 * fills a temporary table with one row of values and one of nulls. The tests cover typed results,
 * bound parameters, texts with several statements and error messages. Those at the end use
 * connections of their own to cover a lost session and the choice of runner.
 */
#include "platform/db/connection.h"
#include "platform/db/detail/pgrunner.h"
#include "platform/db/detail/qtrunner.h"
#include "platform/db/detail/sqliterunner.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "support/postgresserver.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

namespace {

using db::DataType;
using db::Parameter;
using db::detail::Outcome;

// One way of running statements: the same contract holds for each.
struct Backend
{
    const char* name;
    // Also decides whether the backend is a server, through isServer.
    const char* qtDriver;
    // True hands the runner the library handle taken out of the Qt connection; false has it work
    // through Qt by connection name.
    bool native;
};

const Backend kBackends[] = {
    {"NativeSqlite", "QSQLITE", true},
    {"QtSqlite", "QSQLITE", false},
    {"QtPostgreSQL", "QPSQL", false},
    {"NativePostgreSQL", "QPSQL", true},
};

bool isServer(const Backend& backend)
{
    return QLatin1String(backend.qtDriver) == QLatin1String("QPSQL");
}

// The driver returns a variant that holds a pointer, and constData gives the address of that
// pointer, hence the extra level in the cast. Nothing checks T against the driver, so the caller
// must match them: pg_conn for QPSQL and sqlite3 for QSQLITE. The handle still belongs to the Qt
// connection.
template <typename T>
T* nativeHandle(const QSqlDatabase& database)
{
    return *static_cast<T* const*>(database.driver()->handle().constData());
}

class RunnerContract : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        if (isServer(GetParam())) {
            VEN118_REQUIRE_POSTGRES();
        }
        // The native runners need this connection as well, since their handle comes from it. It
        // therefore has to stay open as long as the runner lives.
        QSqlDatabase database = QSqlDatabase::addDatabase(QLatin1String(GetParam().qtDriver), name());
        if (!isServer(GetParam()))
            database.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(database.open()) << database.lastError().text().toStdString();
        if (GetParam().native && isServer(GetParam()))
            m_runner = std::make_unique<db::detail::PgRunner>(nativeHandle<pg_conn>(database));
        else if (GetParam().native)
            m_runner = std::make_unique<db::detail::SqliteRunner>(nativeHandle<sqlite3>(database));
        else
            m_runner = std::make_unique<db::detail::QtRunner>(name());
        // The second row is null in every column, so each type can be tested for nulls too. The
        // table is temporary and goes with the connection, which gives each test a fresh one.
        run(QStringLiteral(
            "create temp table sample (i integer, s varchar(20), f double precision,"
            " n numeric(10,2), d date, ts timestamp, si smallint);"
            "insert into sample values (7, 'sete', 2.5, 12.34, '2026-12-15', '2026-12-15 13:45:30', 3);"
            "insert into sample values (null, null, null, null, null, null, null)"));
    }

    void TearDown() override
    {
        // The runner goes first because a native one still uses the connection's handle. Closing
        // comes next, and the name is removed last, when no QSqlDatabase object refers to it any
        // more.
        m_runner.reset();
        // The false keeps Qt from opening the connection again just to close it.
        QSqlDatabase::database(name(), false).close();
        QSqlDatabase::removeDatabase(name());
    }

    // Every test uses the same connection name, which works only because TearDown removes it each
    // time.
    static QString name() { return QStringLiteral("runner_contract"); }

    // Fixes the third argument to true, as wanted by the tests that read rows. The one check that
    // needs false calls the runner directly.
    Outcome run(const QString& text, const std::vector<Parameter>& params = {}, bool decimals = false)
    {
        return m_runner->run(text, params, true, decimals, {});
    }

    // Returns a marker text when nothing is thrown, so a statement that wrongly succeeds shows up
    // as a plain mismatch of messages. Exceptions of other types pass through and fail the test.
    QString errorOf(const QString& text)
    {
        try {
            run(text);
        } catch (const db::Error& error) {
            return error.message();
        }
        return QStringLiteral("<no error>");
    }

    std::unique_ptr<db::detail::Runner> m_runner;
};

struct ColumnCase
{
    const char* column;
    // Asks for numeric columns as Decimal. Without it the same numeric(10,2) column comes back as
    // Float, which is why n is listed twice.
    bool decimals;
    DataType type;
    QVariant value;
};

TEST_P(RunnerContract, EveryColumnTypeComesBackTypedAndNullsStayNull)
{
    const ColumnCase cases[] = {
        {"i", false, DataType::Integer, QVariant(qint64(7))},
        {"si", false, DataType::SmallInt, QVariant(qint64(3))},
        {"s", false, DataType::Text, QVariant(QStringLiteral("sete"))},
        {"f", false, DataType::Float, QVariant(2.5)},
        {"n", false, DataType::Float, QVariant(12.34)},
        {"n", true, DataType::Decimal, QVariant(12.34)},
        {"d", false, DataType::DateTime, QVariant(QDateTime(QDate(2026, 12, 15), QTime(0, 0)))},
        {"ts", false, DataType::DateTime, QVariant(QDateTime(QDate(2026, 12, 15), QTime(13, 45, 30)))},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(std::string(c.column) + (c.decimals ? " with decimals" : ""));
        // SQLite sorts nulls first and PostgreSQL last. Replacing a null i by 99 puts the row with
        // 7 first on both, so row 0 has the values and row 1 the nulls.
        const Outcome outcome = run(
            QStringLiteral("select %1 from sample order by coalesce(i, 99)").arg(QLatin1String(c.column)), {},
            c.decimals);
        ASSERT_TRUE(outcome.rows);
        ASSERT_EQ(outcome.rows->rowCount(), 2);
        const db::detail::Column& column = outcome.rows->column(0);
        EXPECT_EQ(column.declaredType(), c.type);
        EXPECT_EQ(column.value(0), c.value);
        EXPECT_TRUE(column.isNull(1));
        // The scale comes from the declaration numeric(10,2).
        if (c.type == DataType::Decimal) {
            EXPECT_EQ(column.scale(), 2);
        }
    }
}

TEST_P(RunnerContract, ParametersOfEveryTypeFindTheirRow)
{
    // One parameter is reused for all cases, so each new value must fully replace the one before,
    // even when its type differs.
    std::vector<Parameter> params{Parameter(QStringLiteral("v"))};
    const std::pair<const char*, QVariant> cases[] = {
        {"i", QVariant(qint64(7))},
        {"s", QVariant(QStringLiteral("sete"))},
        {"f", QVariant(2.5)},
        {"d", QVariant(QDate(2026, 12, 15))},
        {"ts", QVariant(QDateTime(QDate(2026, 12, 15), QTime(13, 45, 30)))},
    };
    for (const auto& [column, value] : cases) {
        SCOPED_TRACE(column);
        // The value alone changes the parameter here. The row of nulls can never match, since a
        // comparison with null is not true, so the count is 1 or the binding went wrong.
        params[0].setValue(value);
        const Outcome outcome = run(
            QStringLiteral("select count(*) from sample where %1 = :v").arg(QLatin1String(column)), params);
        EXPECT_EQ(outcome.rows->column(0).value(0).toInt(), 1);
    }
}

TEST_P(RunnerContract, ALongResultArrivesWholeAndInOrder)
{
    const int count = 30000;
    std::vector<Parameter> params{Parameter(QStringLiteral("last"))};
    params[0].setInteger(count);
    // The rows are computed from k, so each can be checked without stored data: k = 3 gives r3 and
    // a null, k = 4 gives r4 and 2.0. The nulls fall in every third row, which would expose values
    // shifted from one row to another.
    const Outcome outcome = run(
        QStringLiteral("with recursive n(k) as (select 1 union all select k + 1 from n"
                       " where k < :last) select k, 'r' || k as label,"
                       " case when k % 3 = 0 then null else k * 0.5 end as half from n"
                       " order by k"),
        params);
    ASSERT_TRUE(outcome.rows);
    ASSERT_EQ(outcome.rows->rowCount(), count);
    for (int row = 0; row < count; ++row) {
        const int k = row + 1;
        ASSERT_EQ(outcome.rows->column(0).value(row).toInt(), k);
        ASSERT_EQ(outcome.rows->column(1).value(row).toString(), QStringLiteral("r%1").arg(k));
        ASSERT_EQ(outcome.rows->column(2).isNull(row), k % 3 == 0) << k;
        if (k % 3 != 0) {
            // Exact comparison is sound because halves of small integers have exact doubles.
            ASSERT_EQ(outcome.rows->column(2).value(row).toDouble(), k * 0.5) << k;
        }
    }
}

TEST_P(RunnerContract, AnEmptyTextIsBoundAsNull)
{
    std::vector<Parameter> params{Parameter(QStringLiteral("t"))};
    // For SQLite and PostgreSQL an empty string is not null, so binding it as it stands would make
    // the count below 0.
    params[0].setText(QString());
    run(QStringLiteral("insert into sample (i, s) values (8, :t)"), params);
    const Outcome outcome = run(QStringLiteral("select count(*) from sample where i = 8 and s is null"));
    EXPECT_EQ(outcome.rows->column(0).value(0).toInt(), 1);
}

TEST_P(RunnerContract, EveryStatementOfATextRunsAndTheLastRowsAreKept)
{
    std::vector<Parameter> params{Parameter(QStringLiteral("k"))};
    params[0].setInteger(9);
    // The semicolons inside the quotes and inside the comment must not split the text, and the one
    // at the end must not add an empty statement that replaces the rows. The parameter k is used
    // by two separate statements, so each has to get its value.
    const Outcome outcome = run(QStringLiteral("insert into sample (i, s) values (:k, 'a;b');\n"
                                               "-- a comment; with a semicolon\n"
                                               "select i, s from sample where i = :k;"),
                                params);
    ASSERT_TRUE(outcome.rows);
    ASSERT_EQ(outcome.rows->rowCount(), 1);
    EXPECT_EQ(outcome.rows->column(1).value(0), QVariant(QStringLiteral("a;b")));
    // Each delete removes one row, the one added above and the one with 7 from SetUp. The expected
    // 1 is thus the count of the last statement and not the sum of 2.
    EXPECT_EQ(m_runner
                  ->run(QStringLiteral("delete from sample where i = 9; delete from sample where i = 7"), {},
                        false, false, {})
                  .rowsAffected,
              1);
}

TEST_P(RunnerContract, TheDatabaseMessageReachesTheErrorWhole)
{
    const bool server = isServer(GetParam());
    // The faults sit in a single statement, in a second one after a good select, and in a second
    // one after an insert, so a message must also come through from later in a text.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("select * from nowhere"), server
                                                      ? QStringLiteral("relation \"nowhere\" does not exist")
                                                      : QStringLiteral("no such table: nowhere")},
        {QStringLiteral("select 1; select * from nowhere"),
         server ? QStringLiteral("relation \"nowhere\" does not exist")
                : QStringLiteral("no such table: nowhere")},
        {QStringLiteral("insert into sample (i) values (1); selec 2"),
         server ? QStringLiteral("syntax error at or near \"selec\"")
                : QStringLiteral("near \"selec\": syntax error")},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text.toStdString());
        const QString error = errorOf(text);
        // The server's error text may carry more than the message itself, so it is searched for
        // the message; SQLite's must match exactly.
        if (server)
            EXPECT_TRUE(error.contains(message)) << error.toStdString();
        else
            EXPECT_EQ(error, message);
    }
    // A failed statement is not a lost connection, and the runner must tell the two apart.
    EXPECT_TRUE(m_runner->isAlive());
}

// Each test runs once for every entry of kBackends, and the entry's name becomes part of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Runners, RunnerContract, ::testing::ValuesIn(kBackends),
                         [](const ::testing::TestParamInfo<Backend>& info) { return info.param.name; });

// A server that drops the session: the failing query says why, and the next query of the
// connection logs on again by itself.
TEST(LostConnection, TheNextQueryLogsOnAgain)
{
    VEN118_REQUIRE_POSTGRES();
    db::Connection connection;
    connection.setName(QStringLiteral("Lost"));
    connection.setDriver(QStringLiteral("QPSQL"));
    // Gives the id of the server process behind the session, which differs for every login.
    // Nothing opens the connection beforehand, so the first call logs on by itself.
    auto pid = [] {
        db::Query query;
        // Written in lower case while the connection is called Lost: the lookup by name ignores
        // case.
        query.setDatabaseName(QStringLiteral("lost"));
        query.setSql(QStringLiteral("select pg_backend_pid()"));
        query.open();
        return query.field(0).asInteger();
    };
    const qint64 first = pid();
    db::Query kill;
    kill.setDatabaseName(QStringLiteral("lost"));
    // The session ends its own server process, so the answer never arrives and open has to throw.
    kill.setSql(QStringLiteral("select pg_terminate_backend(pg_backend_pid())"));
    EXPECT_THROW(kill.open(), db::Error);
    EXPECT_FALSE(connection.isConnected());
    // A different process id shows that this is a new session and not the old one still answering.
    EXPECT_NE(pid(), first);
    EXPECT_TRUE(connection.isConnected());
}

// A connection to PostgreSQL runs its statements on libpq unless told otherwise. A time of
// day tells the two apart: libpq gives its text, Qt's driver a QTime.
TEST(PostgreSQLConnection, RunsOnLibpqUnlessToldOtherwise)
{
    VEN118_REQUIRE_POSTGRES();
    // The empty list stands for the default, and the second entry switches the native runner off.
    const std::pair<QStringList, int> cases[] = {
        {{}, QMetaType::QString},
        {{QStringLiteral("NATIVE POSTGRESQL=FALSE")}, QMetaType::QTime},
    };
    for (const auto& [parameters, type] : cases) {
        SCOPED_TRACE(parameters.join(QLatin1Char(' ')).toStdString());
        // A new connection for each case, as the parameters must be in place before the query
        // opens it.
        db::Connection connection;
        connection.setName(QStringLiteral("Runs"));
        connection.setDriver(QStringLiteral("QPSQL"));
        connection.setParameters(parameters);
        db::Query query;
        query.setDatabaseName(QStringLiteral("runs"));
        query.setSql(QStringLiteral("select time '10:20:30' as t"));
        query.open();
        EXPECT_EQ(query.field(0).value().metaType().id(), type);
    }
}

// Qt's SQLite connection closed under the runner: the runner knows it is gone.
TEST(LostConnection, AClosedQtConnectionIsNotAlive)
{
    const QString name = QStringLiteral("closed_under_runner");
    {
        // The block ends the life of this object, and the connection stays registered under its
        // name. Qt warns when a connection is removed while such an object still refers to it.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(database.open());
    }
    db::detail::QtRunner runner(name);
    EXPECT_TRUE(runner.isAlive());
    // Closed by name behind the runner's back. The false matters, as the default would open a
    // closed connection again.
    QSqlDatabase::database(name, false).close();
    EXPECT_FALSE(runner.isAlive());
    // The runner must report the loss as an error instead of quietly opening the connection again.
    EXPECT_THROW(runner.run(QStringLiteral("select 1"), {}, true, false, {}), db::Error);
    QSqlDatabase::removeDatabase(name);
}

} // namespace
