/*
 * Checks how command-line arguments and a settings file turn into HostOptions. Most tests call
 * parse() in the test process, pointing --settings at a file that writeSettings() puts into a
 * temporary directory, which disappears with the test. Others start the program named by ERP_HOST
 * and read its exit code and output. A refused settings file is checked both ways: parse() has to
 * throw io::SettingsError, and the program has to end with 3 and repeat the message on standard
 * error.
 */
#include "hostoptions.h"

#include "platform/io/settingserror.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Puts a program name in the argv[0] slot, as main() would receive it, so callers list only the
// real arguments. The vector is taken by value, so the insertion leaves the caller's list alone.
HostOptions parse(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "erp-host");
    return HostOptions::parse(int(arguments.size()), const_cast<char**>(arguments.data()));
}

// A settings file as an installation keeps it: readable by its owner only, unless mode says.
QString writeSettings(const QTemporaryDir& dir, const QByteArray& text,
                      QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner)
{
    const QString path = dir.filePath(QStringLiteral("ven118.ini"));
    QFile file(path);
    // write() returns the number of bytes taken, so any other count is a failure. ADD_FAILURE is
    // used because the fatal ASSERT macros need a function returning void; the path is still
    // returned and the test goes on.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    file.close();
    // Setting the mode explicitly keeps the result independent of the umask the tests run under.
    file.setPermissions(mode);
    return path;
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
    // Both name keys are present on purpose. With the driver QPSQL the database comes from
    // database_name, so "ignored" in options.database would show that server_name had been read
    // instead.
    const QString path = writeSettings(dir,
                                       "[database]\ndriver=QPSQL\nserver_name=ignored\nhost_name=/run/pg\n"
                                       "port=5433\ndatabase_name=erp\nuser_name=ana\npassword=secret\n");

    // The pointer from qPrintable() lives only until the end of the full expression, so it has to
    // be made inside the call and not kept in a variable.
    const HostOptions options = parse({"--settings", qPrintable(path)});
    EXPECT_EQ(options.driver, QStringLiteral("QPSQL"));
    EXPECT_EQ(options.database, QStringLiteral("erp"));
    EXPECT_EQ(options.hostName, QStringLiteral("/run/pg"));
    EXPECT_EQ(options.port, QStringLiteral("5433"));
    EXPECT_EQ(options.user, QStringLiteral("ana"));
    EXPECT_EQ(options.password, QStringLiteral("secret"));
    // Without a settings file the driver is expected as "SQLITE", spelled differently from the
    // "QSQLITE" that settings files use.
    EXPECT_EQ(parse({"--database", "/tmp/erp.db"}).driver, QStringLiteral("SQLITE"));
}

TEST(HostOptionsTest, SettingsGiveWhatTheCommandLineDoesNot)
{
    QTemporaryDir dir;
    const QString path = writeSettings(
        dir, "[database]\ndriver=QSQLITE\nserver_name=/srv/erp.db\nuser_name=ana\npassword=secret\n");

    const HostOptions fromFile = parse({"--settings", qPrintable(path), "--language", "3", "--modeless"});
    EXPECT_EQ(fromFile.database, QStringLiteral("/srv/erp.db"));
    EXPECT_EQ(fromFile.user, QStringLiteral("ana"));
    EXPECT_EQ(fromFile.language, 3);
    EXPECT_TRUE(fromFile.modeless);

    // The file names /srv/erp.db as well, so this shows that the command line wins when both give
    // a database.
    const HostOptions overridden = parse({"--settings", qPrintable(path), "--database", "/tmp/other.db"});
    EXPECT_EQ(overridden.database, QStringLiteral("/tmp/other.db"));
}

TEST(HostOptionsTest, RefusesWhatItCannotUse)
{
    // For the language, "4" is a number that is refused and "pt" is no number at all. The lone
    // --database lacks its value, and the empty list leaves parse() with just the program name and
    // so with no database.
    const std::vector<std::vector<const char*>> bad = {
        {"--database", "x", "--language", "4"}, {"--database", "x", "--language", "pt"},
        {"--database", "x", "--company", "0"},  {"--database"},
        {"--database", "x", "--bogus"},         {},
    };
    for (const auto& arguments : bad)
        EXPECT_THROW(parse(arguments), std::runtime_error) << arguments.size();
}

// The host reads settings as the plug-in and ven118-pdf do, and refuses the same files:
// each message names the file and the setting, and erp-host ends with status 3.
TEST(HostOptionsTest, RefusesTheSettingsFilesThePluginRefuses)
{
    // The garbage text is written as two literals because a hex escape takes in every hex digit
    // after it, and the E would be read as part of \x7f.
    const struct
    {
        const char* name;
        QByteArray text;
        QFile::Permissions mode;
        const char* expected;
    } cases[] = {
        {"password readable by others",
         "[database]\ndriver=QSQLITE\nserver_name=/srv/erp.db\npassword=secret\n",
         QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther,
         "setting \"password\" in [database] is in a file other users can read"},
        {"empty", "", QFile::ReadOwner | QFile::WriteOwner,
         "setting \"driver\" in [database] is missing or empty"},
        {"garbage",
         "\x7f"
         "ELF\x01",
         QFile::ReadOwner | QFile::WriteOwner, "line 1: neither a [section] header nor a key=value setting"},
        {"port not a number", "[database]\ndriver=QPSQL\ndatabase_name=erp\nport=abc\n",
         QFile::ReadOwner | QFile::WriteOwner,
         "setting \"port\" in [database] is \"abc\", not a port number from 1 to 65535"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = writeSettings(dir, c.text, c.mode);
        try {
            parse({"--settings", qPrintable(path)});
            ADD_FAILURE() << "accepted";
        } catch (const io::SettingsError& e) {
            // Only a part of the message is compared, since the rest names a file whose path
            // changes from run to run.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(c.expected))) << e.what();
        }
        QProcess host;
        host.start(QStringLiteral(ERP_HOST), {QStringLiteral("--settings"), path});
        // This is fatal because exitCode() means nothing until the program has finished. It also
        // fails when the program could not be started.
        ASSERT_TRUE(host.waitForFinished(30000));
        EXPECT_EQ(host.exitCode(), 3);
        EXPECT_TRUE(host.readAllStandardError().contains(c.expected));
    }
    QTemporaryDir dir;
    EXPECT_THROW(parse({"--settings", qPrintable(dir.filePath(QStringLiteral("none.ini")))}),
                 io::SettingsError);
}

TEST(HostOptionsTest, HelpWorksWithoutADisplay)
{
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    // A platform such as offscreen, inherited from the test environment, would let the program run
    // without a display and hide that it needs one.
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
    // SQLite creates a missing file when it opens one for writing, so a mistyped path could
    // otherwise leave an empty database behind.
    EXPECT_FALSE(QFile::exists(typo));
}

} // namespace
