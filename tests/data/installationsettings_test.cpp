#include "data/InstallationSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(InstallationSettings, PathComesFromTheEnvironmentFirst)
{
    qputenv(InstallationSettings::PathVariable, "/somewhere/ven118.ini");
    EXPECT_EQ(InstallationSettings::filePath(), QStringLiteral("/somewhere/ven118.ini"));
    qunsetenv(InstallationSettings::PathVariable);
    EXPECT_TRUE(InstallationSettings::filePath().endsWith(QLatin1String("/ven118/ven118.ini")));
}

TEST(InstallationSettings, ReadsEverySetting)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ven118.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[database]\ndriver=QSQLITE\nserver_name=/data/erp.db\nuser_name=norva$admin\n"
               "password=abc123\nrole_password=xyz789\n");
    file.close();
    qputenv(InstallationSettings::PathVariable, path.toUtf8());
    const InstallationSettings settings = InstallationSettings::load();
    qunsetenv(InstallationSettings::PathVariable);
    EXPECT_EQ(settings.driver, QStringLiteral("QSQLITE"));
    EXPECT_EQ(settings.serverName, QStringLiteral("/data/erp.db"));
    EXPECT_EQ(settings.userName, QStringLiteral("norva$admin"));
    EXPECT_EQ(settings.password, QStringLiteral("abc123"));
    EXPECT_EQ(settings.rolePassword, QStringLiteral("xyz789"));
}

TEST(InstallationSettings, MissingFileGivesEmptySettings)
{
    const InstallationSettings settings = InstallationSettings::load(QStringLiteral("/no/such/ven118.ini"));
    EXPECT_TRUE(settings.serverName.isEmpty());
    EXPECT_TRUE(settings.password.isEmpty());
}

} // namespace
