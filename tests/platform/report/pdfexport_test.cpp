#include "reportfixture.h"

#include "platform/report/pdfexport.h"
#include "platform/report/picture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fixture's layout with a logo in the page header and, on some rows, names in scripts the
// layout's face lacks, so faces are found while pages are drawn on several threads.
class PdfExportThreadsTest : public testing::Test, public ReportFixture
{
protected:
    PdfExportThreadsTest()
    {
        QImage logo(30, 10, QImage::Format_ARGB32);
        logo.fill(QColor(0, 0, 160, 200));
        report.pageHeader()->addPicture("logo", QRectF(150, 0, 30, 8))->setImage(logo);
        report.detail()->addDataText("detailNote", "NOTE", QRectF(40, 0, 50, 4));
    }

    void addRows(int count)
    {
        const QStringList notes = {"Conferência", "Ωμέγα", "Дмитрий", "ქართული", "Հայաստան", "𝐀𝐁𝐂"};
        for (int i = 0; i < count; ++i)
            data.addRow(
                {QString("G%1").arg(i / 70), QString("S%1").arg(i / 9), i % 13, notes[(i * 7 / 50) % 6]});
    }

    QString write(const QString& name, int threads)
    {
        report::Generator generator(report);
        const QString file = m_dir.filePath(name);
        report::PdfExport::write(generator, file, 0, -1, threads);
        return file;
    }

    QTemporaryDir m_dir;
};

// The same bytes whatever the number of threads, at a few lengths of report.
TEST_F(PdfExportThreadsTest, EveryThreadCountWritesTheSameFile)
{
    const int counts[] = {0, 30, 400, 3000};
    int rows = 0;
    for (const int count : counts) {
        addRows(count - rows);
        rows = count;
        report::Generator generator(report);
        ASSERT_TRUE(generator.prepare());
        SCOPED_TRACE(std::to_string(generator.pageCount()) + " pages");
        const QByteArray single = contents(write("one.pdf", 1));
        ASSERT_TRUE(single.startsWith("%PDF-1.4"));
        for (const int threads : {2, 3, 8}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            EXPECT_TRUE(contents(write("many.pdf", threads)) == single);
        }
    }
}

// A run that fails half way on several threads throws on the caller's thread and leaves the
// older file as it was, with no temporary file beside it.
TEST_F(PdfExportThreadsTest, AFailureHalfWayKeepsTheOlderFile)
{
    addRows(3000);
    const QString file = m_dir.filePath("report.pdf");
    QFile older(file);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older");
    older.close();
    report::Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    ASSERT_GT(generator.pageCount(), 20);
    report.pageFooter()->setBeforePrint([this] {
        if (data.row() > 2000)
            throw std::runtime_error("falha no meio");
    });
    EXPECT_THROW(report::PdfExport::write(generator, file, 0, -1, 4), std::runtime_error);
    EXPECT_EQ(contents(file), QByteArray("older"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"report.pdf"});
}

TEST(PdfExportThreadCount, OnePerCoreUnlessToldAtMostTheCap)
{
    EXPECT_EQ(report::PdfExport::threadCount(1), 1);
    EXPECT_EQ(report::PdfExport::threadCount(3), 3);
    EXPECT_GE(report::PdfExport::threadCount(0), 1);
    EXPECT_LE(report::PdfExport::threadCount(0), report::PdfExport::kMaxThreads);
}

} // namespace
