/*
 * Drives the on-screen report viewer as a user would: generating, moving between pages, zooming,
 * cancelling and printing. Results are read from its state, its signals and a grab of its
 * viewport. Generation first counts the pages, emitting status texts and letting events in, so a
 * handler can cancel it from within generate(). Pages are built again when they are shown, so a
 * failure can also appear later, during navigation.
 */
#include "reportfixture.h"

#include "platform/report/viewer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

namespace {

class ViewerTest : public testing::Test, public ReportFixture
{
protected:
    // The 150 rows, 4 group bands and the summary make 155 bands. Three pages hold 3 * 52 = 156,
    // so the report just fits in three.
    ViewerTest()
    {
        addRows("A", "x", 150);
        viewer.resize(800, 600);
        viewer.setReport(&report);
    }

    // As a member it is destroyed before the ReportFixture base, so the report it was given
    // outlives it.
    report::Viewer viewer;
};

TEST_F(ViewerTest, GenerationShowsTheFirstPageAndNavigationStaysInTheDocument)
{
    QSignalSpy pages(&viewer, &report::Viewer::pageChanged);
    ASSERT_TRUE(viewer.generate());
    EXPECT_EQ(viewer.pageCount(), 3);
    EXPECT_EQ(viewer.currentPage(), 1);
    EXPECT_EQ(viewer.statusText(), "Página 1 de 3");
    viewer.nextPage();
    viewer.lastPage();
    viewer.nextPage();
    viewer.priorPage();
    viewer.gotoPage(99);
    viewer.gotoPage(0);
    viewer.firstPage();
    QList<int> seen;
    for (const QList<QVariant>& signal : pages)
        seen << signal.at(0).toInt();
    // The leading 1 comes from generate(). Moving past the last page and asking for the first
    // while on it emit nothing, while 99 is brought down to 3 and 0 up to 1.
    EXPECT_EQ(seen, QList<int>({1, 2, 3, 2, 3, 1}));
}

TEST_F(ViewerTest, ZoomSettingsScaleThePage)
{
    ASSERT_TRUE(viewer.generate());
    viewer.setZoomPercentage(100);
    // At 100 percent a millimetre on the page is a millimetre on the screen: dots per inch divided
    // by 25.4.
    EXPECT_DOUBLE_EQ(viewer.pixelsPerMm(), viewer.logicalDpiX() / 25.4);
    viewer.setZoomPercentage(50);
    EXPECT_DOUBLE_EQ(viewer.pixelsPerMm(), viewer.logicalDpiX() / 25.4 / 2);
    viewer.setZoomSetting(report::Viewer::ZoomSetting::PageWidth);
    // The page's 210 mm fill the viewport width less 60 pixels, so there is no sideways scrolling,
    // but the height still overflows.
    EXPECT_DOUBLE_EQ(viewer.pixelsPerMm(), (viewer.viewport()->width() - 60) / 210.0);
    EXPECT_EQ(viewer.horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(viewer.verticalScrollBar()->maximum(), 0);
    viewer.setZoomSetting(report::Viewer::ZoomSetting::WholePage);
    // In an 800 by 600 window the height is the tighter limit: about 540 / 297 pixels per mm
    // against 740 / 210 for the width.
    EXPECT_DOUBLE_EQ(viewer.pixelsPerMm(), (viewer.viewport()->height() - 60) / 297.0);
    EXPECT_EQ(viewer.verticalScrollBar()->maximum(), 0);
}

TEST_F(ViewerTest, PaintsThePageWithItsTextsOnTheDarkBackground)
{
    ASSERT_TRUE(viewer.generate());
    viewer.setZoomSetting(report::Viewer::ZoomSetting::WholePage);
    const QImage image = viewer.viewport()->grab().toImage();
    const QRgb background = viewer.palette().color(QPalette::Dark).rgb();
    EXPECT_EQ(image.pixel(5, 5), background);
    int dark = 0;
    int white = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // The background may itself be darker than the limit, so it is left out; what remains
            // comes mainly from the texts.
            dark += qGray(pixel) < 160 && pixel != background;
            white += qGray(pixel) > 250;
        }
    }
    // The page covers roughly 382 by 540 pixels, over two fifths of the view, so a quarter leaves
    // room for the texts and for differences in style.
    EXPECT_GT(white, image.width() * image.height() / 4);
    EXPECT_GT(dark, 200);
}

TEST_F(ViewerTest, PageThatFailsToBuildLeavesTheCurrentPageAndReachesTheCaller)
{
    // The handler also runs while the pages are counted, so it must stay quiet until generate()
    // has succeeded.
    bool armed = false;
    report.detail()->setBeforePrint([&armed] {
        if (armed)
            throw std::runtime_error("falha no evento");
    });
    ASSERT_TRUE(viewer.generate());
    armed = true;
    EXPECT_THROW(viewer.lastPage(), std::runtime_error);
    EXPECT_EQ(viewer.currentPage(), 1);
    // Painting after the failure must still work with the page that was kept.
    viewer.viewport()->grab();
}

TEST_F(ViewerTest, ClosingOrCancellingStopsTheCount)
{
    addRows("B", "x", 3000);
    // The first status text already triggers the cancel, while generate() is still running; no
    // page count may remain from the partial work.
    QObject::connect(&viewer, &report::Viewer::statusChanged, &viewer, [this] { viewer.cancel(); });
    EXPECT_FALSE(viewer.generate());
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_EQ(viewer.statusText(), "Geração cancelada");
}

// The count lets events through by time, not by pages: a few slow pages are enough for a
// cancel to be heard between them.
TEST_F(ViewerTest, SlowPagesLetEventsThroughBetweenThemAndACancelStopsTheCount)
{
    // One millisecond per detail row makes the first page, with 50 rows after its two group
    // headers, take at least 50 ms.
    report.detail()->setBeforePrint([] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    QStringList statuses;
    QObject::connect(&viewer, &report::Viewer::statusChanged, &viewer, [&](const QString& text) {
        statuses << text;
        // Testing for exactly the second status cancels once; the closing status is the third and
        // does not cancel again.
        if (statuses.size() == 2)
            viewer.cancel();
    });
    EXPECT_FALSE(viewer.generate());
    EXPECT_EQ(statuses,
              QStringList({"Calculando página 1 ...", "Calculando página 2 ...", "Geração cancelada"}));
}

TEST_F(ViewerTest, PrintsTheReportShown)
{
    QTemporaryDir dir;
    report.setDevice(report::Report::Device::Printer);
    ASSERT_TRUE(viewer.generate());
    const QString file = dir.filePath("viewer.pdf");
    // Naming an output file sends the job to a PDF, so the test needs no real printer.
    viewer.setPrintDialog([&file](QPrinter& printer, int, bool) {
        printer.setOutputFileName(file);
        return true;
    });
    EXPECT_TRUE(viewer.print());
    EXPECT_GT(QFile(file).size(), 1000);
}

} // namespace
