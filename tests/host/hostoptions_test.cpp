#include "hostoptions.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

HostOptions parse(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "erp-host");
    return HostOptions::parse(int(arguments.size()), const_cast<char**>(arguments.data()));
}

TEST(HostOptionsTest, DefaultsToAModalReportInPortugueseForCompanyOne)
{
    const HostOptions options = parse({"--database", "/tmp/erp.db"});
    EXPECT_EQ(options.database, QStringLiteral("/tmp/erp.db"));
    EXPECT_EQ(options.language, 1);
    EXPECT_EQ(options.company, 1);
    EXPECT_FALSE(options.modeless);
    EXPECT_EQ(options.plugin, QStringLiteral(VEN118_PLUGIN_PATH));
}

TEST(HostOptionsTest, ServerSettingsNameTheServerAndItsDatabase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ven118.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[database]\ndriver=QPSQL\nserver_name=ignored\nhost_name=/run/pg\nport=5433\n"
               "database_name=erp\nuser_name=ana\npassword=secret\n");
    file.close();

    const HostOptions options = parse({"--settings", qPrintable(path)});
    EXPECT_EQ(options.driver, QStringLiteral("QPSQL"));
    EXPECT_EQ(options.database, QStringLiteral("erp"));
    EXPECT_EQ(options.hostName, QStringLiteral("/run/pg"));
    EXPECT_EQ(options.port, QStringLiteral("5433"));
    EXPECT_EQ(options.user, QStringLiteral("ana"));
    EXPECT_EQ(options.password, QStringLiteral("secret"));
    EXPECT_EQ(parse({"--database", "/tmp/erp.db"}).driver, QStringLiteral("SQLITE"));
}

TEST(HostOptionsTest, SettingsGiveWhatTheCommandLineDoesNot)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ven118.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[database]\nserver_name=/srv/erp.db\nuser_name=ana\npassword=secret\n");
    file.close();

    const HostOptions fromFile = parse({"--settings", qPrintable(path), "--language", "3", "--modeless"});
    EXPECT_EQ(fromFile.database, QStringLiteral("/srv/erp.db"));
    EXPECT_EQ(fromFile.user, QStringLiteral("ana"));
    EXPECT_EQ(fromFile.language, 3);
    EXPECT_TRUE(fromFile.modeless);

    const HostOptions overridden = parse({"--settings", qPrintable(path), "--database", "/tmp/other.db"});
    EXPECT_EQ(overridden.database, QStringLiteral("/tmp/other.db"));
}

TEST(HostOptionsTest, RefusesWhatItCannotUse)
{
    const std::vector<std::vector<const char*>> bad = {
        {"--database", "x", "--language", "4"}, {"--database", "x", "--language", "pt"},
        {"--database", "x", "--company", "0"},  {"--database"},
        {"--database", "x", "--bogus"},         {},
    };
    for (const auto& arguments : bad)
        EXPECT_THROW(parse(arguments), std::runtime_error) << arguments.size();
}

TEST(HostOptionsTest, HelpWorksWithoutADisplay)
{
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(ERP_HOST), {QStringLiteral("--help")});
    ASSERT_TRUE(host.waitForFinished(30000));
    EXPECT_EQ(host.exitCode(), 0);
    EXPECT_TRUE(host.readAllStandardOutput().startsWith("usage: erp-host"));
}

TEST(HostOptionsTest, AMistypedDatabaseIsNamedAndNotCreated)
{
    QTemporaryDir dir;
    const QString typo = dir.filePath(QStringLiteral("erp.bd"));
    QProcess host;
    host.start(QStringLiteral(ERP_HOST), {QStringLiteral("--database"), typo});
    ASSERT_TRUE(host.waitForFinished(30000)) << "erp-host waited for something with nobody to answer";
    EXPECT_EQ(host.exitCode(), 1);
    EXPECT_TRUE(host.readAllStandardError().contains("no database file " + typo.toUtf8()));
    EXPECT_FALSE(QFile::exists(typo));
}

} // namespace
