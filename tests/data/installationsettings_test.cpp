/*
 * Checks how installation settings are located, read and refused. The path comes from an
 * environment variable or a default place, and load() turns the file's [database] section into
 * fields. A missing file yields empty settings, whereas a file that exists but is incomplete,
 * mistyped or too widely readable raises a SettingsError. The final test closes the circle by
 * loading what io::SettingsFile wrote.
 */
#include "data/InstallationSettings.h"

#include "platform/io/settingserror.h"
#include "platform/io/settingsfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(InstallationSettings, PathComesFromTheEnvironmentFirst)
{
    qputenv(InstallationSettings::PathVariable, "/somewhere/ven118.ini");
    EXPECT_EQ(InstallationSettings::filePath(), QStringLiteral("/somewhere/ven118.ini"));
    // The environment belongs to the whole process, so the variable has to go before the default
    // path can be seen, and before other tests run.
    qunsetenv(InstallationSettings::PathVariable);
    // Only the end is compared, because the folder in front depends on the user and the machine.
    EXPECT_TRUE(InstallationSettings::filePath().endsWith(QLatin1String("/ven118/ven118.ini")));
}

TEST(InstallationSettings, ReadsEverySetting)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ven118.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Five different values, so a setting read into the wrong field would be noticed.
    file.write("[database]\ndriver=QSQLITE\nserver_name=/data/erp.db\nuser_name=norva$admin\n"
               "password=abc123\nrole_password=xyz789\n");
    file.close();
    // The file holds passwords, and load() refuses those when the group or others can read the
    // file, which a usual umask would allow.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    // Called without a path, load() takes the one the variable names.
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
    // A file that is not there is no error, in contrast to the "Empty" case below, where the file
    // exists but has no driver.
    const InstallationSettings settings = InstallationSettings::load(QStringLiteral("/no/such/ven118.ini"));
    EXPECT_TRUE(settings.serverName.isEmpty());
    EXPECT_TRUE(settings.password.isEmpty());
}

// Writes the text first and sets the mode afterwards, so that the result does not depend on the
// umask. Returns the path, which the caller needs for both loading and the expected message.
QString writeFile(const QTemporaryDir& dir, const QByteArray& text, mode_t mode)
{
    const QString path = dir.filePath(QStringLiteral("ven118.ini"));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text);
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
    return path;
}

// One refused file: its content, its permissions and the message it must lead to.
struct Refused
{
    // Becomes part of the test's name, where GoogleTest accepts letters, digits and underscores
    // only; hence no blanks or hyphens.
    const char* name;
    QByteArray text;
    mode_t mode;
    const char* expected; // after "settings file <path>"
};

class InstallationSettingsRefuse : public ::testing::TestWithParam<Refused>
{};

// Each message names the file and the setting, where the connection would have named neither.
TEST_P(InstallationSettingsRefuse, WithAMessageNamingTheFileAndTheSetting)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, GetParam().text, GetParam().mode);
    try {
        // The result is dropped, since only the exception counts.
        InstallationSettings::load(path);
        FAIL() << "accepted";
    } catch (const io::SettingsError& e) {
        // The chmod advice ends with the file's name.
        const QString expected = QString::fromUtf8(GetParam().expected);
        // The temporary path is not known until the test runs, so the message is put together
        // here: prefix, path, expected tail and, after the chmod advice, the path once more. With
        // the file at /tmp/x/ven118.ini, an empty file gives: settings file /tmp/x/ven118.ini:
        // setting "driver" in [database] is missing or empty.
        EXPECT_EQ(QString::fromUtf8(e.what()).toStdString(),
                  (QStringLiteral("settings file ") + path + expected
                   + (expected.endsWith(QLatin1String("chmod 600 ")) ? path : QString()))
                      .toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, InstallationSettingsRefuse,
    ::testing::Values(
        Refused{"Empty", "", 0600, ": setting \"driver\" in [database] is missing or empty"},
        Refused{"Garbage",
                "\x7f"
                "ELF\x01\x02\x00\x00",
                0600, ", line 1: neither a [section] header nor a key=value setting"},
        Refused{"OtherSectionOnly", "[general]\nx=1\n", 0600,
                ": setting \"driver\" in [database] is missing or empty"},
        Refused{"NoServer", "[database]\ndriver=QSQLITE\nuser_name=ana\n", 0600,
                ": setting \"server_name\" in [database] is missing or empty"},
        Refused{"EmptyServer", "[database]\ndriver=QSQLITE\nserver_name=  \n", 0600,
                ", line 3: setting \"server_name\" in [database] is missing or empty"},
        Refused{
            "UnknownDriver", "[database]\ndriver=QMYSQL\nserver_name=x\n", 0600,
            ", line 2: setting \"driver\" in [database] is \"QMYSQL\", which names no driver this module knows "
            "(QSQLITE, QPSQL, QOCI)"},
        Refused{"PortNotANumber", "[database]\ndriver=QPSQL\ndatabase_name=erp\nport=abc\n", 0600,
                ", line 4: setting \"port\" in [database] is \"abc\", not a port number from 1 to 65535"},
        Refused{"PortWithTrailingLetters", "[database]\ndriver=QPSQL\ndatabase_name=erp\nport=5432x\n", 0600,
                ", line 4: setting \"port\" in [database] is \"5432x\", not a port number from 1 to 65535"},
        Refused{"PortOutOfRange", "[database]\ndriver=QPSQL\ndatabase_name=erp\nport=65536\n", 0600,
                ", line 4: setting \"port\" in [database] is \"65536\", not a port number from 1 to 65535"},
        Refused{
            "MistypedSetting", "[database]\ndriver=QSQLITE\nserver_name=x\npasword=s\n", 0600,
            ", line 4: setting \"pasword\" in [database] is not a setting of this file (driver, server_name, "
            "user_name, password, role_password, host_name, port, database_name are)"},
        Refused{
            "PasswordReadableByOthers", "[database]\ndriver=QSQLITE\nserver_name=x\npassword=s\n", 0644,
            ", line 4: setting \"password\" in [database] is in a file other users can read; make it readable "
            "by its owner only: chmod 600 "},
        Refused{
            "RolePasswordReadableByTheGroup", "[database]\ndriver=QSQLITE\nserver_name=x\nrole_password=s\n",
            0640,
            ", line 4: setting \"role_password\" in [database] is in a file other users can read; make it "
            "readable by its owner only: chmod 600 "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InstallationSettings, AFileWithoutPasswordsMayBeReadByOthers)
{
    QTemporaryDir dir;
    // The same mode 0644 is refused above as soon as a password is in the file.
    const QString path = writeFile(dir, "[database]\ndriver=QSQLITE\nserver_name=/data/erp.db\n", 0644);
    EXPECT_EQ(InstallationSettings::load(path).serverName, QStringLiteral("/data/erp.db"));
}

// The file the demo writer makes, with passwords an INI reader used to cut short.
TEST(InstallationSettings, ReadsThePasswordsTheWriterWrote)
{
    // Characters with a meaning in INI files or their readers: the semicolon of a comment, the
    // comma of a list, a quote with a real line break, and blanks at the ends that trimming would
    // lose. In the fourth, a backslash followed by the letter n must not come back as a line
    // break; the last needs UTF-8.
    const QString passwords[] = {QStringLiteral("abc;def"),  QStringLiteral("abc,def"),
                                 QStringLiteral("a\"b\nc"),  QStringLiteral("back\\slash\\n"),
                                 QStringLiteral(" spaced "), QString::fromUtf8("não-ascii-\xe2\x82\xac")};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ven118.ini"));
    for (const QString& password : passwords) {
        io::SettingsFile file;
        file.setValue(QStringLiteral("database"), QStringLiteral("driver"), QStringLiteral("QSQLITE"));
        file.setValue(QStringLiteral("database"), QStringLiteral("server_name"),
                      QStringLiteral("/data/erp.db"));
        file.setValue(QStringLiteral("database"), QStringLiteral("password"), password);
        // Doubled so that the two passwords differ and a mix-up of the fields would show.
        file.setValue(QStringLiteral("database"), QStringLiteral("role_password"), password + password);
        // No chmod follows, so the load succeeds only if write() itself leaves a file closed to
        // the group and others, even when it replaces an earlier one.
        file.write(path);
        const InstallationSettings settings = InstallationSettings::load(path);
        EXPECT_EQ(settings.password, password);
        EXPECT_EQ(settings.rolePassword, password + password);
    }
}

} // namespace
