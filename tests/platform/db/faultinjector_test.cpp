/*
 * Plants faults in chosen statements and checks what the caller, the table and the connection look
 * like afterwards. A fault either fails one statement or also drops the connection, and in both
 * cases later statements must work. ScriptedFaults acts while the object exists, so its scope
 * decides which statements it can hit.
 */
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/testing/scriptedfaults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Counts the log-ons of its connection through the after-connect callback, so a test can tell a
// surviving connection from one that was opened again.
class FaultInjectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_connection.setName(QStringLiteral("Data_Base"));
        m_connection.setDriver(QStringLiteral("QSQLITE"));
        m_connection.setParameters({QStringLiteral("SERVER NAME=") + m_dir.filePath(QStringLiteral("f.db"))});
        m_connection.setAfterConnect([this](db::Connection&) { ++m_logOns; });
        // Creating the table logs on, so m_logOns is already 1 when a test body starts.
        run("create table box(id integer primary key)", false);
    }

    // With rows set, returns field N of the first row as an integer, so such a statement must name
    // its result n. Otherwise the statement is only executed and the result is 0.
    int run(const QString& sql, bool rows = true)
    {
        db::Query query;
        query.setDatabaseName(QStringLiteral("data_base"));
        query.setSql(sql);
        if (!rows) {
            query.execute();
            return 0;
        }
        query.open();
        return query.fieldByName(QStringLiteral("N")).asInteger();
    }

    QTemporaryDir m_dir;
    db::Connection m_connection;
    int m_logOns = 0;
};

struct Case
{
    const char* name;
    // True when the fault also loses the connection, which then needs a second log-on.
    bool drops;
    const char* message;
};

class FaultKinds : public FaultInjectorTest, public ::testing::WithParamInterface<Case>
{};

// The chosen statement fails with the fault's text, nothing it would have changed is
// changed, and the statements after it run, on a new log-on when the connection was lost.
TEST_P(FaultKinds, FailTheChosenStatementOnly)
{
    db::ScriptedFaults faults;
    // Counts matching statements: the first insert passes, the second fails, and the third is
    // untouched.
    faults.failAt(QStringLiteral("insert into box"), 2, GetParam().drops);
    run("insert into box values (1)", false);
    try {
        run("insert into box values (2)", false);
        FAIL() << "the fault did not reach the caller";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(GetParam().message));
    }
    EXPECT_EQ(m_connection.isConnected(), !GetParam().drops);
    run("insert into box values (3)", false);
    EXPECT_EQ(run("select count(*) as n from box"), 2);
    // The ids left are 1 and 3, so the sum of 4 shows that the missing row is the failed one; the
    // count alone would not.
    EXPECT_EQ(run("select sum(id) as n from box"), 4);
    // The log-on from SetUp is the first, and a dropped connection adds the one made for the third
    // insert.
    EXPECT_EQ(m_logOns, GetParam().drops ? 2 : 1);
    EXPECT_EQ(faults.injected(), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FaultKinds,
                         ::testing::Values(Case{"StatementFails", false, "the statement failed (injected)"},
                                           Case{"ConnectionDrops", true,
                                                "the connection to the database was lost (injected)"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FaultInjectorTest, EndsWithItsInjector)
{
    {
        db::ScriptedFaults faults;
        // The fault is planted but never met: the injector is gone before the next select runs.
        faults.failAt(QStringLiteral("select"));
    }
    EXPECT_EQ(db::FaultInjector::current(), nullptr);
    EXPECT_EQ(run("select 7 as n"), 7);
}

TEST_F(FaultInjectorTest, ADropOfAnAdoptedConnectionLeavesItsOwnerConnected)
{
    db::Connection plugin;
    plugin.setName(QStringLiteral("Plugin"));
    plugin.setDriver(QStringLiteral("QSQLITE"));
    m_connection.open();
    plugin.adopt(m_connection.handle());
    db::ScriptedFaults faults;
    faults.failAt(QStringLiteral("select"), 1, true);
    db::Query query;
    query.setDatabaseName(QStringLiteral("plugin"));
    query.setSql(QStringLiteral("select 1 as n"));
    EXPECT_THROW(query.open(), db::Error);
    // Both connections share one handle, but only the adopting one is detached by the drop; the
    // owner keeps its session and answers the next select.
    EXPECT_FALSE(plugin.isConnected());
    EXPECT_TRUE(m_connection.isConnected());
    EXPECT_EQ(run("select 5 as n"), 5);
}

} // namespace
