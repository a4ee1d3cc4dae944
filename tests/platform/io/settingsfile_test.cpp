/*
 * Checks how io::SettingsFile writes, reads and reports an ini-style file of sections and
 * key=value lines. Values set in memory are written and read back, while texts given to parse show
 * what hand-written files mean and which exact message a broken one gives. The object remembers
 * the line each setting came from, which lets fail() name it later. The remaining tests cover the
 * file's permissions and a write that fails on a full disk.
 */
#include "platform/io/settingserror.h"
#include "platform/io/settingsfile.h"
#include "platform/io/smallfilesystem.h"
#include "platform/io/writeerror.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString kDatabase = QStringLiteral("database");
const QString kPassword = QStringLiteral("password");

struct Secret
{
    const char* name;
    QString value;
};

class SettingsRoundTrip : public ::testing::TestWithParam<Secret>
{};

TEST_P(SettingsRoundTrip, GivesBackThePasswordWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ven118.ini"));
    io::SettingsFile written;
    written.setValue(kDatabase, QStringLiteral("driver"), QStringLiteral("QSQLITE"));
    written.setValue(kDatabase, kPassword, GetParam().value);
    // Written after the password so that a value spilling over its line would damage this setting
    // and show.
    written.setValue(kDatabase, QStringLiteral("user_name"), QStringLiteral("after"));
    written.write(path);

    const io::SettingsFile read = io::SettingsFile::read(path);
    // The written text goes into the failure message, since the fault may lie in the writing as
    // much as in the reading.
    EXPECT_EQ(read.value(kDatabase, kPassword), GetParam().value) << written.text().constData();
    EXPECT_EQ(read.value(kDatabase, QStringLiteral("user_name")), QStringLiteral("after"))
        << "the password swallowed the next line";
}

// Many of these would change if written bare: "  two sides " would come back without its outer
// blanks, a leading quote would open a quoted value, and a line break would end the setting. In
// ControlCharacters the literal is split before b, because a hex escape takes every hex digit that
// follows and would swallow it. The empty case holds because a null QString compares equal to an
// empty one.
INSTANTIATE_TEST_SUITE_P(Passwords, SettingsRoundTrip,
                         ::testing::Values(Secret{"Plain", QStringLiteral("abc123")},
                                           Secret{"Semicolon", QStringLiteral("abc;def")},
                                           Secret{"Comma", QStringLiteral("abc,def")},
                                           Secret{"DoubleQuote", QStringLiteral("ab\"cd")},
                                           Secret{"LeadingQuote", QStringLiteral("\"quoted\"")},
                                           Secret{"Backslashes", QStringLiteral("a\\nb\\\\c\\")},
                                           Secret{"Hash", QStringLiteral("#notacomment")},
                                           Secret{"Equals", QStringLiteral("a=b==")},
                                           Secret{"SurroundingSpaces", QStringLiteral("  two sides ")},
                                           Secret{"Tab", QStringLiteral("\tx")},
                                           Secret{"NewLine", QStringLiteral("line1\nline2\r")},
                                           Secret{"ControlCharacters", QString::fromUtf8("a\x01\x1f\x7f"
                                                                                         "b")},
                                           Secret{"NonAscii", QString::fromUtf8("senha-ção-日本-🔑")},
                                           Secret{"Brackets", QStringLiteral("[database]")},
                                           Secret{"Empty", QString()}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Reading
{
    const char* name;
    const char* text;
    QString password;
};

class SettingsReading : public ::testing::TestWithParam<Reading>
{};

// Files written by hand, and by the earlier writer, mean what they say.
TEST_P(SettingsReading, TakesTheValueAsWritten)
{
    // The name passed beside the text is what error messages call the file.
    const io::SettingsFile settings = io::SettingsFile::parse(GetParam().text, QStringLiteral("x.ini"));
    EXPECT_EQ(settings.value(kDatabase, kPassword), GetParam().password);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SettingsReading,
    ::testing::Values(
        Reading{"Plain", "[database]\npassword=abc;def\n", QStringLiteral("abc;def")},
        Reading{"BlanksAroundIt", "[database]\n  password =  a b  \n", QStringLiteral("a b")},
        Reading{"WindowsLineEnds", "[database]\r\npassword=abc\r\n", QStringLiteral("abc")},
        Reading{"Quoted", "[database]\npassword=\"a\\\"b\\\\c\\x41\"  \n", QStringLiteral("a\"b\\cA")},
        Reading{"Comments", "# top\n[database]\n; note\npassword=p#1;x\n", QStringLiteral("p#1;x")},
        Reading{"Utf8", "[database]\npassword=s\xc3\xa9nha\n", QString::fromUtf8("s\xc3\xa9nha")},
        Reading{"NoFinalNewLine", "[database]\npassword=last", QStringLiteral("last")}),
    [](const auto& info) { return std::string(info.param.name); });

struct Broken
{
    const char* name;
    const char* text;
    // The whole message, compared character for character, so a change of wording in the parser
    // has to be made here too.
    const char* expected;
};

class SettingsErrors : public ::testing::TestWithParam<Broken>
{};

TEST_P(SettingsErrors, NameTheFileTheLineAndTheSetting)
{
    try {
        io::SettingsFile::parse(GetParam().text, QStringLiteral("/etc/ven118.ini"));
        FAIL() << "accepted: " << GetParam().text;
    } catch (const io::SettingsError& e) {
        EXPECT_STREQ(e.what(), GetParam().expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SettingsErrors,
    ::testing::Values(
        Broken{
            "UnclosedQuote", "[database]\npassword=\"abc\nuser_name=x\n",
            "settings file /etc/ven118.ini, line 2: setting \"password\": the quoted value has no closing quote"},
        Broken{"TextAfterQuote", "[database]\npassword=\"a\"b\n",
               "settings file /etc/ven118.ini, line 2: setting \"password\": text after the closing quote"},
        Broken{
            "UnknownEscape", "[database]\n\npassword=\"a\\qb\"\n",
            "settings file /etc/ven118.ini, line 3: setting \"password\": unknown escape \\q in a quoted value "
            "(\\\\ \\\" \\n \\r \\t \\xHH are known)"},
        Broken{"ShortHex", "[database]\npassword=\"\\x4\"\n",
               "settings file /etc/ven118.ini, line 2: setting \"password\": \\x in a quoted value takes two "
               "hexadecimal digits"},
        Broken{"LoneBackslash", "[database]\npassword=\"\\",
               "settings file /etc/ven118.ini, line 2: setting \"password\": the quoted value ends in a lone "
               "backslash"},
        Broken{"NotUtf8", "[database]\npassword=\xff\xfe\n",
               "settings file /etc/ven118.ini, line 2: setting \"password\" is not UTF-8 text"},
        Broken{"EscapedNotUtf8", "[database]\npassword=\"\\xc3\"\n",
               "settings file /etc/ven118.ini, line 2: setting \"password\" is not UTF-8 text"},
        Broken{
            "Twice", "[database]\npassword=a\n[other]\n[database]\npassword=b\n",
            "settings file /etc/ven118.ini, line 5: setting \"password\" in [database] was already given on line 2"},
        Broken{"NoSection", "password=a\n",
               "settings file /etc/ven118.ini, line 1: setting \"password\" comes before any [section]"},
        Broken{"Garbage", "[database]\n\x01\x02garbage\n",
               "settings file /etc/ven118.ini, line 2: neither a [section] header nor a key=value setting"},
        Broken{"BadHeader", "[data base]\n",
               "settings file /etc/ven118.ini, line 1: not a [section] header"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFile, IsWrittenForItsOwnerOnlyOverAnOpenerFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ven118.ini"));
    QFile older(path);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    // Shows that read() takes note of the file's mode, so that a program can warn about a password
    // others can read.
    EXPECT_TRUE(io::SettingsFile::read(path).readableByOthers());

    io::SettingsFile settings;
    settings.setValue(kDatabase, kPassword, QStringLiteral("secret"));
    settings.write(path);
    struct stat st
    {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The older file's 0644 is not carried over: a settings file may hold a password, so write()
    // narrows it to the owner.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(io::SettingsFile::read(path).readableByOthers());
}

TEST(SettingsFile, OnAFullDiskFailsAndKeepsTheOlderFile)
{
    testing_fs::SmallFileSystem fs;
    SKIP_UNLESS_MOUNTED(fs);
    // Stored before fill(), which leaves no room for it afterwards.
    fs.put(QStringLiteral("ven118.ini"), "[database]\npassword=older\n");
    fs.fill();
    io::SettingsFile settings;
    settings.setValue(kDatabase, kPassword, QStringLiteral("newer"));
    EXPECT_THROW(settings.write(fs.filePath(QStringLiteral("ven118.ini"))), io::WriteError);
    // Read back through the parser, so the older file must be not just present but still whole.
    EXPECT_EQ(io::SettingsFile::read(fs.filePath(QStringLiteral("ven118.ini"))).value(kDatabase, kPassword),
              QStringLiteral("older"));
}

TEST(SettingsFile, FailNamesTheFileTheLineAndTheSetting)
{
    const io::SettingsFile settings = io::SettingsFile::parse("[database]\ndriver=QXYZ\n",
                                                              QStringLiteral("/a.ini"));
    try {
        settings.fail(kDatabase, QStringLiteral("driver"), QStringLiteral("names no known driver"));
        // fail() must leave by throwing, so this line is reached only if it returned; ADD_FAILURE
        // then still lets the second half run.
        ADD_FAILURE() << "fail() returned";
    } catch (const io::SettingsError& e) {
        EXPECT_STREQ(e.what(),
                     "settings file /a.ini, line 2: setting \"driver\" in [database] names no known driver");
    }
    try {
        // A setting that was not in the file has no line to name, so the message leaves that part
        // out and keeps the section and key.
        settings.fail(kDatabase, QStringLiteral("server_name"), QStringLiteral("is missing"));
        ADD_FAILURE() << "fail() returned";
    } catch (const io::SettingsError& e) {
        EXPECT_STREQ(e.what(), "settings file /a.ini: setting \"server_name\" in [database] is missing");
    }
}

} // namespace
