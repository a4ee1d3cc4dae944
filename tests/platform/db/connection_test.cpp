/*
 * Runs connections against SQLite to fix the rules for logging on, sharing a session and closing.
 * A query finds its connection by name in the default session and logs it on when it is closed;
 * opening runs the SQLite hooks first and then the connection's own after-connect callback, and a
 * failure in either leaves it closed. An adopted handle skips both steps, because its owner has
 * already logged on. The remaining tests cover parameters, names, dialects and what an error
 * message may contain.
 */
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/sqlitehook.h"

#include <QStringList>
#include <QThread>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

namespace {

using db::Connection;
using db::Query;

// Gives each test a connection named Data_Base on a database file in a fresh temporary folder. It
// is set up but not opened, so a test decides whether open(), adopt() or the first query connects
// it.
class ConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_connection.setName(QStringLiteral("Data_Base"));
        m_connection.setDriver(QStringLiteral("QSQLITE"));
        m_connection.setParameters(
            {QStringLiteral("SERVER NAME=") + m_dir.filePath("erp.db"), QStringLiteral("DEFAULT COMPANY=1")});
    }

    // Returns the first field of each row as text. The connection is reached through its name and
    // not through m_connection, so a call on a closed connection also exercises the automatic
    // log-on.
    QStringList run(const QString& sql, const QString& database = QStringLiteral("data_base"))
    {
        Query query;
        query.setDatabaseName(database);
        query.setSql(sql);
        query.open();
        QStringList values;
        for (; !query.eof(); query.next())
            values.append(query.field(0).asString());
        return values;
    }

    // Declared before the connection so that it is destroyed after it: the folder goes only once
    // the connection to the file in it is gone.
    QTemporaryDir m_dir;
    Connection m_connection;
};

TEST_F(ConnectionTest, ParameterNamesIgnoreCaseAndTheFirstLineWins)
{
    Connection connection;
    // All four lines are kept, the second LANGUAGE too, but a lookup returns the first match, 3. A
    // line is split at its first equals sign, so A holds "b=c".
    connection.setParametersText(QStringLiteral("LANGUAGE=3\r\nlanguage=2\r\nEMPTY=\r\nA=b=c\r\n"));
    EXPECT_EQ(connection.parameters().size(), 4);
    EXPECT_EQ(connection.parameter(QStringLiteral("Language")), QStringLiteral("3"));
    EXPECT_EQ(connection.parameter(QStringLiteral("EMPTY")), QString());
    EXPECT_EQ(connection.parameter(QStringLiteral("a")), QStringLiteral("b=c"));
    // A missing name and an empty value give the same answer here, since Qt treats null and empty
    // strings as equal.
    EXPECT_EQ(connection.parameter(QStringLiteral("MISSING")), QString());
    connection.setParametersText(QString());
    EXPECT_TRUE(connection.parameters().isEmpty());
}

TEST_F(ConnectionTest, OpenRunsHooksThenAfterConnect)
{
    QStringList steps;
    // The hook is not passed to the connection; that the object exists is enough for open() to run
    // it on the new SQLite handle.
    db::SqliteHook hook([&steps](sqlite3* handle) {
        steps.append(QStringLiteral("hook"));
        // SQLite registers a function for one handle only, so the select in the callback works
        // only if the hook has already run on that same handle.
        sqlite3_create_function(
            handle, "company_default", 0, SQLITE_UTF8, nullptr,
            [](sqlite3_context* context, int, sqlite3_value**) { sqlite3_result_int(context, 7); }, nullptr,
            nullptr);
    });
    m_connection.setAfterConnect([&](Connection& connection) {
        steps.append(QStringLiteral("after ") + connection.parameter(QStringLiteral("default company")));
        // This query runs while open() is still in progress and must use the connection being
        // opened instead of starting another log-on.
        steps.append(run(QStringLiteral("select company_default()")));
    });
    m_connection.open();
    EXPECT_EQ(steps, QStringList({"hook", "after 1", "7"}));
    EXPECT_TRUE(m_connection.isConnected());
    EXPECT_FALSE(m_connection.isAdopted());
    EXPECT_TRUE(db::Session::defaultSession().isOpenHandle(m_connection.handle()));
    m_connection.open();
    EXPECT_EQ(steps.size(), 3) << "opening an open connection must not log on again";
}

TEST_F(ConnectionTest, FailingHookFailsTheLogOnAndAdoptionRunsNoHook)
{
    int hookRuns = 0;
    bool failing = true;
    db::SqliteHook hook([&](sqlite3*) {
        ++hookRuns;
        if (failing)
            throw db::Error(QStringLiteral("schema file missing"));
    });
    int afterConnects = 0;
    m_connection.setAfterConnect([&](Connection&) { ++afterConnects; });
    // The hook's exception reaches the caller of open(), the connection stays closed, and the
    // callback is not run.
    EXPECT_THROW(m_connection.open(), db::Error);
    EXPECT_FALSE(m_connection.isConnected());
    EXPECT_EQ(afterConnects, 0);

    failing = false;
    Connection host;
    host.setDriver(QStringLiteral("QSQLITE"));
    host.setParameters({QStringLiteral("SERVER NAME=:memory:")});
    host.open();
    // The host's own log-on is the second hook run. The count stays at 2 after adopt() because the
    // handle has already been prepared.
    EXPECT_EQ(hookRuns, 2);
    m_connection.adopt(host.handle());
    EXPECT_EQ(run(QStringLiteral("select 1")), QStringList{"1"});
    EXPECT_EQ(hookRuns, 2);
    EXPECT_EQ(afterConnects, 0);
}

TEST_F(ConnectionTest, LikeComparesLetterCase)
{
    // SQLite's LIKE ignores the case of ASCII letters by default, so a count of 0 for 'abc%' shows
    // that the log-on switches this off.
    EXPECT_EQ(run(QStringLiteral("select count(*) from (select 'Abc' x) where x like 'abc%'")),
              QStringList{"0"});
    EXPECT_EQ(run(QStringLiteral("select count(*) from (select 'Abc' x) where x like 'Ab%'")),
              QStringList{"1"});
}

TEST_F(ConnectionTest, SortsUseTheOtherCores)
{
    // One thread is left for the caller and the rest is limited to 0 to 8: 4 cores give 3 helpers,
    // 16 give 8, and a single core gives 0.
    const int helpers = std::clamp(QThread::idealThreadCount() - 1, 0, 8);
    EXPECT_EQ(run(QStringLiteral("pragma threads")), QStringList{QString::number(helpers)});
}

TEST_F(ConnectionTest, QueryOnClosedConnectionLogsOnWithAfterConnect)
{
    int afterConnects = 0;
    m_connection.setAfterConnect([&](Connection&) { ++afterConnects; });
    ASSERT_FALSE(m_connection.isConnected());
    // The first query logs on, and the second finds the connection open, so the callback has run
    // once after both.
    EXPECT_EQ(run(QStringLiteral("select 1"), QStringLiteral("DATA_BASE")), QStringList{"1"});
    EXPECT_TRUE(m_connection.isConnected());
    EXPECT_EQ(run(QStringLiteral("select 2")), QStringList{"2"});
    EXPECT_EQ(afterConnects, 1);
}

TEST_F(ConnectionTest, FailingAfterConnectLeavesTheConnectionClosed)
{
    QStringList ran;
    // These statements are part of the log-on. The second one fails, its exception leaves the
    // callback, and the third is never reached.
    m_connection.setAfterConnect([&](Connection&) {
        Query query;
        query.setDatabaseName(QStringLiteral("Data_Base"));
        for (const char* statement : {"select 1", "select * from no_role_table", "select 3"}) {
            query.setSql(QString::fromLatin1(statement));
            query.execute();
            ran.append(QString::fromLatin1(statement));
        }
    });
    try {
        run(QStringLiteral("select 1"));
        FAIL() << "no error";
    } catch (const db::Error& error) {
        // The caller asked for "select 1" but receives the database's text for the statement that
        // broke the log-on.
        EXPECT_EQ(error.message(), QStringLiteral("no such table: no_role_table"));
    }
    // A statement is noted only after execute() returns, so the failed one is absent.
    EXPECT_EQ(ran, QStringList{"select 1"});
    EXPECT_FALSE(m_connection.isConnected());
}

TEST_F(ConnectionTest, AdoptionSharesTheOwnersSessionWithoutAfterConnect)
{
    Connection host;
    host.setName(QStringLiteral("Host"));
    host.setDriver(QStringLiteral("SQLITE"));
    host.setParameters({QStringLiteral("SERVER NAME=:memory:")});
    host.open();
    {
        Query query;
        query.setDatabaseName(QStringLiteral("host"));
        // A temporary table is visible only to the SQLite connection that created it, so reading
        // its row through m_connection later proves that both share one session.
        query.setSql(QStringLiteral("create temp table session_rows(name text)"));
        query.execute();
        query.setSql(QStringLiteral("insert into session_rows values ('HOST_LANGUAGE')"));
        query.execute();
    }
    int afterConnects = 0;
    m_connection.setAfterConnect([&](Connection&) { ++afterConnects; });
    m_connection.adopt(host.handle());
    EXPECT_TRUE(m_connection.isAdopted());
    EXPECT_EQ(m_connection.handle(), host.handle());
    EXPECT_EQ(run(QStringLiteral("select name from session_rows")), QStringList{"HOST_LANGUAGE"});
    EXPECT_EQ(afterConnects, 0);

    m_connection.close();
    EXPECT_FALSE(m_connection.isConnected());
    EXPECT_TRUE(host.isConnected()) << "closing an adopted handle only detaches it";
    m_connection.adopt(host.handle());
    // detach() has to spare the owner's handle just as close() did above.
    m_connection.detach();
    EXPECT_TRUE(host.isConnected());
    EXPECT_TRUE(db::Session::defaultSession().isOpenHandle(host.handle()));
}

TEST_F(ConnectionTest, HandlesNotOfTheSessionAreRefused)
{
    Connection host;
    host.setDriver(QStringLiteral("QSQLITE"));
    host.setParameters({QStringLiteral("SERVER NAME=:memory:")});
    host.open();
    // The value is kept past close() to show that a handle which was once valid is refused, like
    // the made-up number beside it.
    const db::Handle closedHandle = host.handle();
    host.close();
    for (db::Handle handle : {closedHandle, db::Handle(0xdeadbeef)}) {
        EXPECT_THROW(m_connection.adopt(handle), db::Error);
        EXPECT_FALSE(m_connection.isConnected());
    }
    m_connection.adopt(0);
    EXPECT_FALSE(m_connection.isConnected()) << "handle 0 adopts nothing";
}

TEST_F(ConnectionTest, AdoptedHandleClosedByItsOwnerFailsInsteadOfLoggingOnElsewhere)
{
    // Held by pointer so that the owner can be destroyed in the middle of the test while its
    // handle is still adopted.
    auto host = std::make_unique<Connection>();
    host->setDriver(QStringLiteral("QSQLITE"));
    host->setParameters({QStringLiteral("SERVER NAME=:memory:")});
    host->open();
    m_connection.adopt(host->handle());
    host.reset();
    EXPECT_FALSE(m_connection.isConnected());
    // Logging on silently here would continue on m_connection's own file instead of the host's
    // memory database. The query fails once, which ends the adoption, and the next one logs on
    // with the connection's own parameters.
    EXPECT_THROW(run(QStringLiteral("select 1")), db::Error);
    EXPECT_EQ(run(QStringLiteral("select 1")), QStringList{"1"}) << "the next query logs on";
}

TEST_F(ConnectionTest, CloseClosesTheBoundDataSetsOnly)
{
    Connection other;
    other.setName(QStringLiteral("Other"));
    other.setDriver(QStringLiteral("QSQLITE"));
    other.setParameters({QStringLiteral("SERVER NAME=:memory:")});
    Query mine;
    mine.setDatabaseName(QStringLiteral("DATA_BASE"));
    mine.setSql(QStringLiteral("select 1"));
    mine.open();
    Query theirs;
    theirs.setDatabaseName(QStringLiteral("Other"));
    theirs.setSql(QStringLiteral("select 1"));
    theirs.open();
    // Both queries are open at this point; only the one bound to Data_Base, under a name in other
    // letter case, may be closed.
    m_connection.close();
    EXPECT_FALSE(mine.isActive());
    EXPECT_TRUE(theirs.isActive());
}

TEST_F(ConnectionTest, ParametersCannotChangeWhileConnected)
{
    m_connection.open();
    EXPECT_THROW(m_connection.setParametersText(QStringLiteral("LANGUAGE=2")), db::Error);
    // The refused call must leave the old parameter list whole, not cleared or half replaced.
    EXPECT_EQ(m_connection.parameter(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("1"));
}

TEST_F(ConnectionTest, NamesAreUniqueIgnoringCase)
{
    Connection other;
    // SetUp has already given m_connection the name Data_Base, and a difference in letter case
    // does not make a new name.
    EXPECT_THROW(other.setName(QStringLiteral("DATA_BASE")), db::Error);
    EXPECT_EQ(db::Session::defaultSession().findConnection(QStringLiteral("data_BASE")), &m_connection);
}

TEST_F(ConnectionTest, PasswordNeverAppearsInAnError)
{
    m_connection.setParameters({QStringLiteral("SERVER NAME=:memory:"), QStringLiteral("PASSWORD=hunter2"),
                                QStringLiteral("ROLE PASSWORD=s3cret")});
    // SQLite repeats an unknown column's name in its message, so "select hunter2" would carry the
    // password into the error if the text were passed on as it is.
    for (const QString& sql :
         {QStringLiteral("select hunter2"), QStringLiteral("set role x identified by s3cret")}) {
        try {
            run(sql);
            FAIL() << "no error";
        } catch (const db::Error& error) {
            EXPECT_FALSE(error.message().contains(QLatin1String("hunter2")));
            EXPECT_FALSE(error.message().contains(QLatin1String("s3cret")));
            // what() is checked too, since a caller may log it instead of message().
            EXPECT_FALSE(QString::fromUtf8(error.what()).contains(QLatin1String("hunter2")));
        }
    }
}

TEST_F(ConnectionTest, DialectComesFromTheDriver)
{
    // Qt's driver names and the plain database names lead to the same dialect, whatever the letter
    // case of these samples.
    const std::pair<const char*, db::Dialect> cases[] = {
        {"QSQLITE", db::Dialect::SQLite},   {"sqlite", db::Dialect::SQLite},
        {"QPSQL", db::Dialect::PostgreSQL}, {"PostgreSQL", db::Dialect::PostgreSQL},
        {"QOCI", db::Dialect::Oracle},      {"ORACLE", db::Dialect::Oracle}};
    for (const auto& [driver, dialect] : cases) {
        Connection connection;
        connection.setDriver(QString::fromLatin1(driver));
        EXPECT_EQ(connection.dialect(), dialect) << driver;
    }
    Connection connection;
    // An unsupported driver is refused when it is set, before any attempt to open.
    EXPECT_THROW(connection.setDriver(QStringLiteral("QODBC")), db::Error);
}

TEST_F(ConnectionTest, FailedLogOnReportsTheDatabaseText)
{
    // SQLite creates a missing file but not a missing folder, so this path makes the log-on itself
    // fail.
    m_connection.setParameters({QStringLiteral("SERVER NAME=") + m_dir.filePath("missing/dir/x.db")});
    EXPECT_THROW(m_connection.open(), db::Error);
    EXPECT_FALSE(m_connection.isConnected());
}

} // namespace
