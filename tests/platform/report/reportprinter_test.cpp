/*
 * Runs the report through PDF export and through the printer path, then checks the files produced.
 * Page counts are read straight from the PDF bytes, while texts and paper size are read with the
 * poppler tools where these are installed. The printer tests replace the dialog with a callback
 * that chooses the file and range, cancels, or proves that it was not called. Output goes to a
 * temporary directory that belongs to each test.
 */
#include "reportfixture.h"

#include "platform/report/pdfexport.h"
#include "platform/report/reportprinter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Output of a poppler tool, or a null string when the tool is not installed.
QString run(const QString& tool, const QStringList& arguments)
{
    // Looking the tool up first lets the caller tell a missing tool, for which it skips, from one
    // that ran.
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return {};
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Counts page objects by their type entry. The newline in the pattern keeps out the "/Type /Pages"
// node of the page tree, which would otherwise add to the count. A file that cannot be opened
// gives -1, which matches no real page count.
int pdfPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return int(file.readAll().count("/Type /Page\n"));
}

class ReportPrinterTest : public testing::Test, public ReportFixture
{
protected:
    // The paper size is given upright and the orientation turns it, leaving 210 - 20 - 15 = 175 mm
    // for the body, or 35 bands. The 80 rows, 8 group bands and the summary make 89 bands, hence
    // three pages, enough for the range test. The quantities 1234 and -5 exercise both sections of
    // the display format.
    ReportPrinterTest()
    {
        report.pageSetup().orientation = report::PageSetup::Orientation::Landscape;
        report.pageSetup().paperMm = QSizeF(210, 297);
        report.detail()->findChild<report::DataText*>("detailQty")->setDisplayFormat("#,0.000;-#,0.000");
        addRows("A", "x", 40, 1234);
        addRows("B", "y", 40, -5);
    }

    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
};

TEST_F(ReportPrinterTest, PdfKeepsTextsAndPagesAtTheLayoutsPaperSize)
{
    report::Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    const QString file = path("out.pdf");
    report::PdfExport::write(generator, file);
    ASSERT_GT(QFile(file).size(), 1000);
    EXPECT_EQ(pdfPages(file), generator.pageCount());
    // The checks above need no external tool, so they have already run when the test is skipped
    // here.
    const QString info = run("pdfinfo", {file});
    if (info.isNull())
        GTEST_SKIP() << "poppler-utils not installed";
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+" + QString::number(generator.pageCount()))))
        << info.toStdString();
    // 297 mm is 297 / 25.4 * 72, about 842 points, and 210 mm is about 595, so the turned page
    // must report its long side first.
    EXPECT_TRUE(info.contains("842 x 595 pts")) << info.toStdString();
    const QString text = run("pdftotext", {"-layout", file, "-"});
    EXPECT_TRUE(text.contains("Título")) << text.toStdString();
    EXPECT_TRUE(text.contains("1.234,000"));
    EXPECT_TRUE(text.contains("-5,000"));
    EXPECT_TRUE(text.contains(QString("Página 1 de %1").arg(generator.pageCount())));
    EXPECT_TRUE(text.contains("Total geral"));
}

TEST_F(ReportPrinterTest, PrintDialogRangeAndPrintToFileAreHonoured)
{
    report.setDevice(report::Report::Device::Printer);
    report.setAllowPrintToFile(true);
    const QString file = path("printed.pdf");
    report::Generator generator(report);
    report::ReportPrinter printer(generator);
    int dialogs = 0;
    // The callback stands in for the user: it sends the output to a file, picks pages 2 to 3
    // counted from 1, and returns true to go ahead.
    printer.setDialog([&](QPrinter& target, int pageCount, bool allowFile) {
        ++dialogs;
        EXPECT_TRUE(allowFile);
        EXPECT_EQ(pageCount, generator.pageCount());
        target.setOutputFileName(file);
        target.setPrintRange(QPrinter::PageRange);
        target.setFromTo(2, 3);
        return true;
    });
    ASSERT_TRUE(printer.print());
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(pdfPages(file), 2);
    const QString text = run("pdftotext", {file, "-"});
    if (text.isNull())
        GTEST_SKIP() << "poppler-utils not installed";
    EXPECT_FALSE(text.contains(QString("Página 1 de")));
    // The total in the footer remains that of the whole report even though only two pages are
    // printed.
    EXPECT_TRUE(text.contains(QString("Página 2 de %1").arg(generator.pageCount())));
    EXPECT_TRUE(text.contains(QString("Página 3 de %1").arg(generator.pageCount())));
}

TEST_F(ReportPrinterTest, CancelledDialogPrintsNothing)
{
    report.setDevice(report::Report::Device::Printer);
    report.setAllowPrintToFile(true);
    report.setOutputFileName(path("never.pdf"));
    report::Generator generator(report);
    report::ReportPrinter printer(generator);
    printer.setDialog([](QPrinter&, int, bool) { return false; });
    // The output file is named beforehand, so its absence shows that cancelling stops the job
    // before anything is written.
    EXPECT_FALSE(printer.print());
    EXPECT_FALSE(QFile::exists(path("never.pdf")));
}

TEST_F(ReportPrinterTest, PdfDeviceWritesItsFileWithoutTheDialog)
{
    report.setDevice(report::Report::Device::PdfFile);
    report.setOutputFileName(path("device.pdf"));
    report::Generator generator(report);
    report::ReportPrinter printer(generator);
    // Throwing makes any use of the dialog fail the test. The return type must be spelled out,
    // because a lambda that only throws would be deduced as returning void.
    printer.setDialog([](QPrinter&, int, bool) -> bool { throw std::logic_error("no dialog expected"); });
    ASSERT_TRUE(printer.print());
    EXPECT_EQ(pdfPages(path("device.pdf")), generator.pageCount());
}

TEST_F(ReportPrinterTest, UnwritableFileFailsWithItsPath)
{
    report::Generator generator(report);
    try {
        report::PdfExport::write(generator, "/nonexistent/dir/x.pdf");
        // Reached only if write() returns normally; the error must also carry the path, so that
        // the user can see which file failed.
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/dir/x.pdf"), std::string::npos);
    }
}

} // namespace
