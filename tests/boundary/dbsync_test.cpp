/*
 * Calls the plug-in's DBSync entry as a host program would and reads back what the module took
 * over. A test writes marked rows into the host's database session, passes the host's connection
 * handle, then inspects the module's connection, its parameter list and the active language. The
 * library is loaded in SetUp, after the host connection is open, so a test body can start with its
 * rows. The parameter cases run on the fixture's default backend, while the DBSyncTest cases take
 * theirs from the test parameter.
 */
#include "hostfixture.h"

#include "platform/db/connection.h"
#include "platform/db/testing/scriptedfaults.h"
#include "platform/ui/exceptionhook.h"

namespace {

// Prefix that singles out the rows meant for the module. The name "*BDE*LANGUAGE" with value 3
// ends up as the entry "LANGUAGE=3"; a row named "OTHER" is passed over.
const QString marker = QStringLiteral("*BDE*");

class DBSyncFixture : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // A fatal failure or a skip inside the base SetUp merely returns from that function, so it
        // has to be asked for here before the library is loaded.
        if (!HasFatalFailure() && !IsSkipped())
            loadPlugin();
    }

    static bool hookIsTheExceptionWindow()
    {
        // Compares addresses, so a hook other than the standard one counts, whatever its type.
        return &ui::ExceptionHook::current() != &ui::ExceptionHook::standard();
    }
};

class DBSyncTest : public DBSyncFixture, public testing::WithParamInterface<testsupport::Backend>
{
protected:
    testsupport::Backend backend() const override { return GetParam(); }
};

struct ParameterCase
{
    // Becomes part of the test's name, so it must be unique in the suite and free of spaces and
    // punctuation.
    const char* name;
    QList<std::pair<QString, QString>> rows;
    QStringList parameters;
    // Language expected to be active afterwards; 1 is the result when no row gives a number.
    int language;
};

class DBSyncParametersTest : public DBSyncFixture, public testing::WithParamInterface<ParameterCase>
{};

TEST_P(DBSyncParametersTest, TakesTheHostParametersAndLanguage)
{
    const ParameterCase& c = GetParam();
    writeSessionRows(c.rows);

    m_plugin->DBSync(0, m_host.handle(), 0);

    ASSERT_NE(database1(), nullptr);
    EXPECT_EQ(database1()->parameters(), c.parameters);
    EXPECT_EQ(activeLanguage(), c.language);
    EXPECT_TRUE(database1()->isAdopted());
    EXPECT_EQ(database1()->handle(), m_host.handle());
    EXPECT_TRUE(hookIsTheExceptionWindow());
    EXPECT_EQ(hostValue(QStringLiteral("select count(*) from norva.norva_session where name like '*BDE*%'")),
              QStringLiteral("0"));
}

// Duplicates differing in case both stay in the list, but the first decides: 2, not 3. A marker
// inside the name is cut out as well, so "*BDE*LANG*BDE*UAGE" reads as LANGUAGE.
INSTANTIATE_TEST_SUITE_P(
    Rows, DBSyncParametersTest,
    testing::Values(
        ParameterCase{"NoMarkerRows", {{QStringLiteral("OTHER"), QStringLiteral("x")}}, {}, 1},
        ParameterCase{"LanguageThenCompany",
                      {{marker + "LANGUAGE", "3"}, {marker + "DEFAULT COMPANY", "5"}},
                      {"LANGUAGE=3", "DEFAULT COMPANY=5"},
                      3},
        ParameterCase{"LanguageNotANumber", {{marker + "LANGUAGE", "abc"}}, {"LANGUAGE=abc"}, 1},
        ParameterCase{"LanguageOutOfRangeIsRecorded", {{marker + "LANGUAGE", "5"}}, {"LANGUAGE=5"}, 5},
        ParameterCase{"DuplicateParameterFirstWins",
                      {{marker + "LANGUAGE", "2"}, {marker + "language", "3"}},
                      {"LANGUAGE=2", "language=3"},
                      2},
        ParameterCase{"MarkerTwiceInAName", {{marker + "LANG" + marker + "UAGE", "2"}}, {"LANGUAGE=2"}, 2}),
    [](const testing::TestParamInfo<ParameterCase>& info) { return std::string(info.param.name); });

TEST_P(DBSyncTest, AdoptionRunsNoAfterConnectAndNeverClosesTheHostConnection)
{
    // The host session holds company 9 while the row offers 5. Reading 9 at the end shows that
    // adoption left the host's choice alone.
    hostValue(QStringLiteral("select norva_pkg_norva_set_empresa(9)"));
    writeSessionRows({{marker + "DEFAULT COMPANY", "5"}});

    m_plugin->DBSync(0, m_host.handle(), 0);
    m_plugin->LibExit();
    unloadPlugin();

    EXPECT_TRUE(m_host.isConnected());
    EXPECT_EQ(hostValue(QStringLiteral("select norva_pkg_norva_get_empresa()")), QStringLiteral("9"));
}

TEST_P(DBSyncTest, NullHandleReadsTheRowsOfItsOwnSessionThenLogsOnWithTheNewList)
{
    writeSessionRows({{marker + "LANGUAGE", "3"}});

    m_plugin->DBSync(0, 0, 0);

    EXPECT_FALSE(database1()->isConnected());
    EXPECT_TRUE(database1()->parameters().isEmpty()) << "the host's rows are not in the module's session";
    EXPECT_EQ(activeLanguage(), 1);
    // The host's row is still there: the call consumed nothing from a session it was given no
    // handle to.
    EXPECT_EQ(hostValue(QStringLiteral("select count(*) from norva.norva_session")), QStringLiteral("1"));
}

TEST_P(DBSyncTest, HandleOfAnotherSessionIsRefusedAfterTheHookIsSet)
{
    writeSessionRows({{marker + "LANGUAGE", "3"}});
    // Taken before the call, so the comparison below shows that a refusal leaves the list as
    // loading had made it.
    const QStringList configured = database1()->parameters();

    EXPECT_THROW(m_plugin->DBSync(0, m_host.handle() + 1000, 0), std::exception);

    EXPECT_TRUE(hookIsTheExceptionWindow());
    EXPECT_FALSE(database1()->isConnected());
    EXPECT_EQ(database1()->parameters(), configured);
    EXPECT_EQ(activeLanguage(), 1);
}

TEST_P(DBSyncTest, SecondCallFindsTheRowsGoneAndFallsBackToLanguageOne)
{
    writeSessionRows({{marker + "LANGUAGE", "2"}});
    m_plugin->DBSync(0, m_host.handle(), 0);
    // Fatal on purpose: without a real 2 here, the later 1 would not prove a fallback.
    ASSERT_EQ(activeLanguage(), 2);

    m_plugin->DBSync(0, m_host.handle(), 0);

    EXPECT_TRUE(database1()->parameters().isEmpty());
    EXPECT_EQ(activeLanguage(), 1);
    EXPECT_TRUE(database1()->isAdopted());
}

// A fault at any statement of DBSync, the statement failing or the connection dropping
// under it, reaches the host as an error, and the session rows are neither lost nor
// taken twice: the next call takes them all, once.
TEST_P(DBSyncTest, AFaultAtAnyStepReachesTheHostAndTheNextCallTakesTheRowsOnce)
{
    const QList<std::pair<QString, QString>> rows = {{marker + "LANGUAGE", "2"},
                                                     {marker + "DEFAULT COMPANY", "5"}};
    const QStringList expected = {"LANGUAGE=2", "DEFAULT COMPANY=5"};
    QStringList statements;
    writeSessionRows(rows);
    {
        db::ScriptedFaults record;
        // A run without faults records the statements in order; the loops below use that list as
        // their script.
        m_plugin->DBSync(0, m_host.handle(), 0);
        statements = record.statements();
    }
    ASSERT_FALSE(statements.isEmpty());
    for (const bool drops : {false, true}) {
        for (int i = 0; i < statements.size(); ++i) {
            SCOPED_TRACE((drops ? "connection drops at " : "statement fails at ")
                         + statements[i].toStdString());
            // The successful call at the end of the previous round consumed the rows, so they are
            // written anew.
            writeSessionRows(rows);
            {
                db::ScriptedFaults faults;
                faults.failAtRecorded(statements, i, drops);
                EXPECT_THROW(m_plugin->DBSync(0, m_host.handle(), 0), std::exception);
                // Ties the exception to the planned fault; one thrown for another reason would
                // leave this count at 0.
                EXPECT_EQ(faults.injected(), 1);
            }
            EXPECT_TRUE(m_host.isConnected()) << "the host keeps its own connection";
            m_plugin->DBSync(0, m_host.handle(), 0);
            // Comparing the whole list catches both errors: a lost row shortens it, a row taken
            // twice lengthens it.
            EXPECT_EQ(database1()->parameters(), expected);
            EXPECT_EQ(activeLanguage(), 2);
            EXPECT_EQ(hostValue(QStringLiteral(
                          "select count(*) from norva.norva_session where name like '*BDE*%'")),
                      QStringLiteral("0"));
        }
    }
}

VEN118_ON_EVERY_BACKEND(DBSyncTest);

} // namespace
