/*
 * Drives the data module through log-ons on the backend of the test's parameter and checks what
 * the session holds afterwards. The fixture hands over a module that is still closed; the first
 * query logs on, which runs the after-connect statements, and the tests then read the company, the
 * date format or the trace of statements. Adopting a foreign handle skips those statements, so its
 * outcome is the reverse. The last two suites need no ERP database: they build modules straight
 * from installation settings.
 */
#include "erpfixture.h"

#include "data/StatementCatalogue.h"
#include "data/ToolkitLocalizer.h"
#include "data/U_Rotinas_Library.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/lang/dispatcher.h"

#include <QTemporaryDir>

#include <optional>

namespace {

class DataModuleTest : public ErpFixture
{};

// Proves the session's date format: the firm's "DD/MM/YYYY" once the after-connect
// statements ran. Each backend keeps it its own way.
QString dateFormatProbe(bool server)
{
    // The second argument makes PostgreSQL return null for a setting that was not made, and
    // coalesce turns that into an empty text. The other backends have no such setting, so the
    // format shows in how a date comes out.
    return server ? QStringLiteral("select coalesce(current_setting('norva.nls_date_format', true), '')")
                  : QStringLiteral("select to_char('2026-12-15')");
}

TEST_P(DataModuleTest, DefaultCompanyIsSelectedAfterLoggingOnByItself)
{
    // A missing, empty or non-numeric company falls back to 1; blanks around a number are
    // tolerated, so " 3 " gives 3.
    const struct
    {
        std::optional<QString> value;
        int expected;
    } cases[] = {{std::nullopt, 1},
                 {QString(), 1},
                 {QStringLiteral("abc"), 1},
                 {QStringLiteral("7"), 7},
                 {QStringLiteral(" 3 "), 3}};
    const QStringList configured = m_module->Database1->parameters();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.value_or(QStringLiteral("<none>")).toStdString());
        // Starting from the configured list again keeps one case's company line out of the next.
        QStringList parameters = configured;
        parameters.removeIf(
            [](const QString& line) { return line.startsWith(QLatin1String("DEFAULT COMPANY=")); });
        // No value leaves the line out altogether, while an empty QString still adds "default
        // company=" with nothing behind it. The lower-case name is found as well as the configured
        // upper-case one.
        if (c.value)
            parameters.append(QStringLiteral("default company=") + *c.value);
        // The company is set on connecting, so a case takes effect only through a new log-on.
        m_module->Database1->close();
        m_module->Database1->setParameters(parameters);
        m_module->Database1->open();
        EXPECT_EQ(GetEmpresaAtual(), QVariant(c.expected));
    }
}

TEST_P(DataModuleTest, AfterConnectRunsRoleLanguageAndCompanyInOrder)
{
    // This first query opens the connection; without it the trace below would hold no
    // after-connect statement.
    EXPECT_EQ(GetEmpresaAtual(), QVariant(1));
    const db::Dialect dialect = m_module->Database1->dialect();
    QStringList expected;
    for (const char* name : {"DataModule.SetRole", "DataModule.SetNlsParameters", "DataModule.SetEmpresa"})
        expected << StatementCatalogue().text(dialect, QString::fromLatin1(name));
    QStringList seen;
    // Keeping repeats and order means that a statement run twice, or too early, fails the
    // comparison too.
    for (const QString& statement : traced()) {
        if (expected.contains(statement))
            seen.append(statement);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(value(dateFormatProbe(server())),
              server() ? QStringLiteral("DD/MM/YYYY") : QStringLiteral("15/12/2026"));
}

TEST_P(DataModuleTest, AdoptingTheHostsHandleRunsNoAfterConnectStatement)
{
    db::Connection host;
    host.setName(QStringLiteral("Host"));
    host.setDriver(database().driver());
    host.setParameters(database().parameters());
    host.open();
    // Drops what the host's own log-on ran, so that the trace covers the adoption alone.
    traceAgain();

    m_module->Database1->adopt(host.handle());
    // No company was set in the host's session, and that reads as 0 rather than as the configured
    // default 1.
    EXPECT_EQ(GetEmpresaAtual(), QVariant(0));
    // A null QString equals an empty one, which is what the server's probe gives for an unset
    // format.
    EXPECT_EQ(value(dateFormatProbe(server())), server() ? QString() : QStringLiteral("2026-12-15"));
    for (const QString& statement : traced())
        EXPECT_FALSE(statement.contains(QLatin1String("norva_set"))) << statement.toStdString();
    // The handle still belongs to the host: closing the module's connection must not end the
    // host's session.
    m_module->Database1->close();
    EXPECT_TRUE(host.isConnected());
}

TEST_P(DataModuleTest, SetEmpresaChangesTheSessionsCompany)
{
    // Neither 3 nor 7 is the default company 1, so a call without effect would show.
    m_module->SetEmpresa(3);
    EXPECT_EQ(GetEmpresaAtual(), QVariant(3));
    m_module->SetEmpresa(7.0);
    EXPECT_EQ(GetEmpresaAtual(), QVariant(7));
}

TEST_P(DataModuleTest, ComponentsCarryTheirNamesAndSettings)
{
    EXPECT_EQ(m_module->Database1->name(), QStringLiteral("Data_Base"));
    EXPECT_EQ(m_module->Database1->driver(), database().driver());
    EXPECT_EQ(m_module->Database1->parameter(QStringLiteral("default company")), QStringLiteral("1"));
    EXPECT_EQ(m_module->Database1->parameter(QStringLiteral("SQLPASSTHRU MODE")),
              QStringLiteral("SHARED AUTOCOMMIT"));
    // Building the module does not log on; that waits for the first use or an explicit open.
    EXPECT_FALSE(m_module->Database1->isConnected());
    EXPECT_EQ(m_module->siLangDispatcher_Main->objectName(), QStringLiteral("siLangDispatcher_Main"));
    EXPECT_EQ(
        m_module->siLangDispatcher_Main->languageNames(),
        (QStringList{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}));
    EXPECT_EQ(m_module->siLangDispatcher_Main->activeLanguage(), 1);
    EXPECT_EQ(m_module->cxLocalizer->objectName(), QStringLiteral("cxLocalizer"));
}

VEN118_ON_EVERY_BACKEND(DataModuleTest);

TEST(DataModuleParameters, ComeFromTheInstallationSettings)
{
    InstallationSettings settings;
    const QStringList defaults = TDataModule_Library::ConfiguredParameters(settings);
    EXPECT_TRUE(defaults.contains(QStringLiteral("USER NAME=norva$admin")));
    // The list is searched for whole lines, so this asks for a password line with nothing after
    // the equals sign.
    EXPECT_TRUE(defaults.contains(QStringLiteral("PASSWORD=")));
    EXPECT_TRUE(defaults.contains(QStringLiteral("SERVER NAME=")));
    EXPECT_EQ(defaults.size(), 21);

    settings.serverName = QStringLiteral("ERPPROD");
    settings.userName = QStringLiteral("ana");
    settings.password = QStringLiteral("pw");
    const QStringList configured = TDataModule_Library::ConfiguredParameters(settings);
    EXPECT_TRUE(configured.contains(QStringLiteral("SERVER NAME=ERPPROD")));
    EXPECT_TRUE(configured.contains(QStringLiteral("USER NAME=ana")));
    EXPECT_TRUE(configured.contains(QStringLiteral("PASSWORD=pw")));

    TDataModule_Library module(nullptr, InstallationSettings());
    // Settings without a driver leave the module on ORACLE.
    EXPECT_EQ(module.Database1->driver(), QStringLiteral("ORACLE"));
}

TEST(DataModuleLogOn, FailureNamesNoPassword)
{
    QTemporaryDir dir;
    InstallationSettings settings;
    settings.driver = QStringLiteral("QSQLITE");
    // SQLite creates a missing file but not a missing folder, so this log-on is bound to fail.
    settings.serverName = dir.filePath(QStringLiteral("missing/folder/erp.db"));
    settings.password = QStringLiteral("Sup3rSecret");
    settings.rolePassword = QStringLiteral("R0leSecret");
    TDataModule_Library module(nullptr, settings);
    try {
        module.Database1->open();
        FAIL() << "log-on to a missing folder succeeded";
    } catch (const db::Error& e) {
        EXPECT_FALSE(e.message().contains(QLatin1String("Sup3rSecret")));
        EXPECT_FALSE(e.message().contains(QLatin1String("R0leSecret")));
    }
}

} // namespace
