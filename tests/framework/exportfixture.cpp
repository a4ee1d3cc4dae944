/*
 * Gives the export tests a temporary folder with a SQLite database and reads back what an export
 * wrote. SetUp has to run before execute and open, since both find the database by the connection
 * name set there. Workbooks are read with the external program unzip and PDF files with pdfinfo.
 */
#include "exportfixture.h"

#include "framework/exportofficesuite.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

void ExportFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        << "the written workbooks are read with unzip (Debian package unzip)";
    m_connection.setName(QStringLiteral("Data_Base"));
    m_connection.setDriver(QStringLiteral("SQLITE"));
    m_connection.setParameters({QStringLiteral("DATABASE NAME=") + path(QStringLiteral("erp.db"))});
    // setProgram hands back the previous program, which is kept so that TearDown can restore it.
    // The setting is static and would otherwise carry over into later tests.
    m_officeProgram = framework::ExportOfficeSuite::setProgram(path(QStringLiteral("no-office")));
}

void ExportFixture::TearDown()
{
    framework::ExportOfficeSuite::setProgram(m_officeProgram);
}

void ExportFixture::execute(const QString& sql)
{
    db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(sql);
    query.execute();
}

std::unique_ptr<db::Query> ExportFixture::open(const QString& sql)
{
    auto query = std::make_unique<db::Query>();
    query->setDatabaseName(QStringLiteral("Data_Base"));
    query->setSql(sql);
    query->open();
    return query;
}

std::string ExportFixture::part(const QString& file, const QString& member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, member});
    // EXPECT is used because the fatal ASSERT macros cannot be used in a function that returns a
    // value. After a failure the text may be empty or incomplete.
    EXPECT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(unzip.exitCode(), 0) << "no " << member.toStdString() << " in " << file.toStdString();
    return unzip.readAllStandardOutput().toStdString();
}

int ExportFixture::pdfPages(const QString& file)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {file});
    // A missing pdfinfo, a timeout and an unreadable file all end up here as -1, so the caller's
    // comparison is what fails.
    if (!pdfinfo.waitForFinished(30000) || pdfinfo.exitCode() != 0)
        return -1;
    // pdfinfo prints many lines; the multi-line option lets ^ and $ match at each of them, so
    // "Pages:   1" is found in the middle and gives 1.
    const auto match = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                          QRegularExpression::MultilineOption)
                           .match(QString::fromUtf8(pdfinfo.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}
