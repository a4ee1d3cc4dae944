#include "erpfixture.h"

#include "data/ToolkitLocalizer.h"
#include "data/U_Rotinas_Library.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/lang/dispatcher.h"

#include <optional>

namespace {

class DataModuleTest : public ErpFixture
{};

struct DefaultCompanyCase
{
    std::optional<QString> value;
    int expected;
};

class DefaultCompany : public ErpFixture, public testing::WithParamInterface<DefaultCompanyCase>
{};

TEST_P(DefaultCompany, IsSelectedAfterLoggingOnByItself)
{
    QStringList parameters = m_module->Database1->parameters();
    parameters.removeIf(
        [](const QString& line) { return line.startsWith(QLatin1String("DEFAULT COMPANY=")); });
    if (GetParam().value)
        parameters.append(QStringLiteral("default company=") + *GetParam().value);
    m_module->Database1->setParameters(parameters);
    m_module->Database1->open();
    EXPECT_EQ(GetEmpresaAtual(), QVariant(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Values, DefaultCompany,
                         testing::Values(DefaultCompanyCase{std::nullopt, 1},
                                         DefaultCompanyCase{QString(), 1},
                                         DefaultCompanyCase{QStringLiteral("abc"), 1},
                                         DefaultCompanyCase{QStringLiteral("7"), 7},
                                         DefaultCompanyCase{QStringLiteral(" 3 "), 3}));

TEST_F(DataModuleTest, AfterConnectRunsRoleLanguageAndCompanyInOrder)
{
    EXPECT_EQ(GetEmpresaAtual(), QVariant(1));
    const QStringList expected{QStringLiteral("select norva_set_role('NORVA_USER')"),
                               QStringLiteral("select norva_set_nls_parameters()"),
                               QStringLiteral("select norva_pkg_norva_set_empresa(:empresa)")};
    QStringList seen;
    for (const QString& statement : tracedStatements()) {
        if (expected.contains(statement))
            seen.append(statement);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(value(QStringLiteral("select to_char('2026-12-15')")), QStringLiteral("15/12/2026"));
}

TEST_F(DataModuleTest, AdoptingTheHostsHandleRunsNoAfterConnectStatement)
{
    db::Connection host;
    host.setName(QStringLiteral("Host"));
    host.setDriver(QStringLiteral("QSQLITE"));
    host.setParameters({QStringLiteral("SERVER NAME=") + m_mainPath});
    host.open();
    tracedStatements().clear();

    m_module->Database1->adopt(host.handle());
    EXPECT_EQ(GetEmpresaAtual(), QVariant(0));
    EXPECT_EQ(value(QStringLiteral("select to_char('2026-12-15')")), QStringLiteral("2026-12-15"));
    for (const QString& statement : tracedStatements())
        EXPECT_FALSE(statement.contains(QLatin1String("norva_set"))) << statement.toStdString();
    m_module->Database1->close();
    EXPECT_TRUE(host.isConnected());
}

TEST_F(DataModuleTest, SetEmpresaChangesTheSessionsCompany)
{
    m_module->SetEmpresa(3);
    EXPECT_EQ(GetEmpresaAtual(), QVariant(3));
    m_module->SetEmpresa(7.0);
    EXPECT_EQ(GetEmpresaAtual(), QVariant(7));
}

TEST_F(DataModuleTest, ComponentsCarryTheirNamesAndSettings)
{
    EXPECT_EQ(m_module->Database1->name(), QStringLiteral("Data_Base"));
    EXPECT_EQ(m_module->Database1->driver(), QStringLiteral("QSQLITE"));
    EXPECT_EQ(m_module->Database1->parameter(QStringLiteral("default company")), QStringLiteral("1"));
    EXPECT_EQ(m_module->Database1->parameter(QStringLiteral("SQLPASSTHRU MODE")),
              QStringLiteral("SHARED AUTOCOMMIT"));
    EXPECT_FALSE(m_module->Database1->isConnected());
    EXPECT_EQ(m_module->siLangDispatcher_Main->objectName(), QStringLiteral("siLangDispatcher_Main"));
    EXPECT_EQ(
        m_module->siLangDispatcher_Main->languageNames(),
        (QStringList{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}));
    EXPECT_EQ(m_module->siLangDispatcher_Main->activeLanguage(), 1);
    EXPECT_EQ(m_module->cxLocalizer->objectName(), QStringLiteral("cxLocalizer"));
}

TEST(DataModuleParameters, ComeFromTheInstallationSettings)
{
    InstallationSettings settings;
    const QStringList defaults = TDataModule_Library::ConfiguredParameters(settings);
    EXPECT_TRUE(defaults.contains(QStringLiteral("USER NAME=norva$admin")));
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
    EXPECT_EQ(module.Database1->driver(), QStringLiteral("ORACLE"));
}

TEST(DataModuleLogOn, FailureNamesNoPassword)
{
    QTemporaryDir dir;
    InstallationSettings settings;
    settings.driver = QStringLiteral("QSQLITE");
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
