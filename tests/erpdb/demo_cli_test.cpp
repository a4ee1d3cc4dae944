/*
 * Runs the demo database program as a separate process and judges it by its exit code, its error
 * output and the files it leaves. Status 2 is expected for a bad argument and 1 for a failure
 * while working. The disk-full tests put older files on a small file system, run the program there
 * and then compare every file, because a failed run must not damage the database it was meant to
 * replace.
 */
#include "platform/io/smallfilesystem.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome
{
    // Stays -1 when the program does not finish within two minutes or does not exit normally, so
    // it matches none of the expected codes.
    int status = -1;
    QString errors;
};

Outcome demo(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(ERP_DEMO_DB), arguments);
    Outcome run;
    if (!process.waitForFinished(120000))
        return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // The marker differs from the expected contents, so a missing file fails the comparison
    // instead of passing for an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

const QStringList kDatabaseFiles = {QStringLiteral("erp.db"), QStringLiteral("norva_fis.db"),
                                    QStringLiteral("norva_ven.db"), QStringLiteral("ven118.ini")};

struct BadBoxes
{
    const char* text;
};

class DemoBoxes : public ::testing::TestWithParam<BadBoxes>
{};

TEST_P(DemoBoxes, AreAWholeNumberInRangeOrNothingIsWritten)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("demo"));
    const Outcome run = demo({QStringLiteral("--boxes"), QString::fromUtf8(GetParam().text), folder});
    EXPECT_EQ(run.status, 2) << qPrintable(run.errors);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("--boxes takes a whole number from 1 to 10000000")))
        << qPrintable(run.errors);
    // The folder did not exist before the run, so its absence shows that the argument is checked
    // before anything is created.
    EXPECT_FALSE(QDir(folder).exists());
}

// 1e6 and 12abc begin with digits that a lenient parser would take as 1 and 12. The run of nines
// does not fit in 64 bits, and 0 and 10000001 lie just outside the allowed range.
INSTANTIATE_TEST_SUITE_P(Texts, DemoBoxes,
                         ::testing::Values(BadBoxes{"1e6"}, BadBoxes{"12abc"},
                                           BadBoxes{"99999999999999999999"}, BadBoxes{"10000001"},
                                           BadBoxes{"0"}, BadBoxes{"-5"}, BadBoxes{""}, BadBoxes{" 12"},
                                           BadBoxes{"0x10"}));

// Older files stand in for the older database: a failed run must leave them byte for byte.
void putOlderDatabase(const testing_fs::SmallFileSystem& fs)
{
    // Each file holds its own name, so files exchanged with one another would be noticed too.
    for (const QString& name : kDatabaseFiles)
        fs.put(name, "older " + name.toUtf8());
}

void expectOlderDatabase(const testing_fs::SmallFileSystem& fs)
{
    for (const QString& name : kDatabaseFiles)
        EXPECT_EQ(contents(fs.filePath(name)), "older " + name.toUtf8()) << qPrintable(name);
    // Hidden entries are listed as well, or a leftover whose name begins with a dot would go
    // unseen.
    const QStringList left = QDir(fs.filePath(QString()))
                                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                                 .filter(QStringLiteral("erp-demo-db"));
    EXPECT_TRUE(left.isEmpty()) << qPrintable(left.join(QLatin1Char(' ')));
}

TEST(DemoDatabase, OnAFullDiskFailsAndKeepsTheOlderDatabase)
{
    testing_fs::SmallFileSystem fs;
    SKIP_UNLESS_MOUNTED(fs);
    putOlderDatabase(fs);
    fs.fill();
    const Outcome run = demo({QStringLiteral("--boxes"), QStringLiteral("5"), fs.filePath(QString())});
    EXPECT_EQ(run.status, 1) << qPrintable(run.errors);
    expectOlderDatabase(fs);
}

TEST(DemoDatabase, ThatFillsTheDiskWhileBuiltKeepsTheOlderDatabase)
{
    testing_fs::SmallFileSystem fs;
    SKIP_UNLESS_MOUNTED(fs);
    putOlderDatabase(fs);
    // The disk is not filled beforehand: 20000 boxes have to outgrow it, so that the failure comes
    // partway through the build.
    const Outcome run = demo({QStringLiteral("--boxes"), QStringLiteral("20000"), fs.filePath(QString())});
    EXPECT_EQ(run.status, 1) << qPrintable(run.errors);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("full"))) << qPrintable(run.errors);
    expectOlderDatabase(fs);
}

TEST(DemoDatabase, ReplacesTheOlderDatabaseWhenComplete)
{
    QTemporaryDir dir;
    QFile older(dir.filePath(QStringLiteral("erp.db")));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older");
    older.close();
    const Outcome run = demo({QStringLiteral("--boxes"), QStringLiteral("3"), dir.path()});
    ASSERT_EQ(run.status, 0) << qPrintable(run.errors);
    // SQLite database files begin with this text, so the older content is gone.
    EXPECT_TRUE(contents(dir.filePath(QStringLiteral("erp.db"))).startsWith("SQLite format 3"));
    EXPECT_TRUE(QDir(dir.path())
                    .entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot)
                    .filter(QStringLiteral("erp-demo-db"))
                    .isEmpty());
}

TEST(DemoDatabase, RefusesADeviceWhereADatabaseFileGoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), dir.filePath(QStringLiteral("norva_ven.db"))));
    const Outcome run = demo({QStringLiteral("--boxes"), QStringLiteral("3"), dir.path()});
    EXPECT_EQ(run.status, 1) << qPrintable(run.errors);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("not a regular file"))) << qPrintable(run.errors);
    // The link takes the place of another file of the set, yet erp.db must not appear either: a
    // refusal leaves no partial database.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("erp.db"))));
}

} // namespace
