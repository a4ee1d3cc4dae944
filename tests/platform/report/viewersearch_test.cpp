/*
 * Drives a text search over a report shown in a real viewer and checks which page it lands on, how
 * occurrences are numbered and what ends the walk. The fixture plants the same text in two rows,
 * which the tests expect on pages 1 and 3. Each test generates the pages first, then starts the
 * search and lets the event loop run, because the walk advances between events. Report, data and
 * viewer are shared by the search, so changing one of them mid-walk affects the result.
 */
#include "reportfixture.h"

#include "platform/report/viewer.h"
#include "platform/report/viewersearch.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include <stdexcept>

namespace {

using report::ViewerSearch;

// Notes low on the first page and on the third, shown by a viewer zoomed past its window.
class ViewerSearchTest : public testing::Test, public ReportFixture
{
protected:
    ViewerSearchTest()
    {
        report.detail()->addDataText("detailNote", "NOTE", QRectF(120, 0, 60, 4));
        // Of these 160 rows, 45 and 130 alone carry the text, which leaves page 2 without an
        // occurrence.
        for (int row = 0; row < 160; ++row)
            data.addRow({"A", "x", 1, row == 45 || row == 130 ? QStringLiteral("Lote Ñandú") : QString()});
        viewer.resize(500, 400);
        viewer.setZoomPercentage(150);
        viewer.setReport(&report);
    }

    // Runs the event loop while waiting, since the walk needs it to advance; gives false if it is
    // not complete after 20 seconds.
    bool waitUntilComplete()
    {
        return QTest::qWaitFor([this] { return search.isComplete(); }, 20000);
    }

    report::Viewer viewer;
    // Holds on to the viewer, so it is declared after it and destroyed before it.
    ViewerSearch search{viewer};
};

TEST_F(ViewerSearchTest, ShowsEachOccurrenceMarkedAndScrolledIntoView)
{
    ASSERT_TRUE(viewer.generate());
    // Matches "Ñandú" although neither the case nor the accents agree.
    search.find(QStringLiteral("nandu"));
    ASSERT_TRUE(waitUntilComplete());
    EXPECT_EQ(search.foundCount(), 2);
    const int pages[] = {1, 3, 1};
    // Step 0 checks the find itself, step 1 the next occurrence, step 2 the wrap to the start, so
    // step % 2 + 1 gives 1, 2, 1.
    for (int step = 0; step < 3; ++step) {
        if (step > 0)
            search.findNext();
        EXPECT_EQ(viewer.currentPage(), pages[step]) << step;
        EXPECT_EQ(search.shownNumber(), step % 2 + 1) << step;
        const QRect mark = viewer.foundRect();
        ASSERT_FALSE(mark.isEmpty()) << step;
        EXPECT_TRUE(viewer.viewport()->rect().contains(mark)) << step;
        // The mark is painted under the text: yellow around the letters.
        const QImage image = viewer.viewport()->grab().toImage();
        int yellow = 0;
        for (int y = mark.top(); y <= mark.bottom(); ++y) {
            for (int x = mark.left(); x <= mark.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                yellow += pixel.red() > 200 && pixel.green() > 200 && pixel.blue() < 120;
            }
        }
        // The letters cover part of the mark, so a third of its area in yellow is enough.
        EXPECT_GT(yellow, mark.width() * mark.height() / 3) << step;
    }
    // The loop ended on occurrence 1, so the three steps back go to pages 3, 1 and 3.
    search.findPrevious();
    EXPECT_EQ(viewer.currentPage(), 3);
    search.findPrevious();
    search.findPrevious();
    EXPECT_EQ(viewer.currentPage(), 3) << "previous wraps from the first to the last";
}

TEST_F(ViewerSearchTest, StartsOnThePageShownAndWaitsForAnOccurrenceNotFoundYet)
{
    ASSERT_TRUE(viewer.generate());
    viewer.gotoPage(2);
    search.find(QStringLiteral("LOTE"));
    // Before the walk: the window's events have not run yet.
    EXPECT_FALSE(search.shown().isValid());
    EXPECT_EQ(search.shownNumber(), 0);
    // Page 2 has no occurrence, so nothing is shown until the walk has reached page 3.
    ASSERT_TRUE(QTest::qWaitFor([this] { return search.shown().isValid(); }, 20000));
    EXPECT_EQ(viewer.currentPage(), 3);
    ASSERT_TRUE(waitUntilComplete());
    EXPECT_EQ(search.shownNumber(), 2) << "the one on page 1 comes first in the report";
    search.findPrevious();
    EXPECT_EQ(viewer.currentPage(), 1);
    EXPECT_EQ(search.shownNumber(), 1);
}

TEST_F(ViewerSearchTest, NewPagesOrANewTextStopTheWalk)
{
    // A lot on every line: no page can be passed over unbuilt, so the walk is long.
    for (int row = 0; row < 20000; ++row)
        data.addRow({"B", "y", 1, QStringLiteral("Lote %1").arg(row)});
    ASSERT_TRUE(viewer.generate());
    search.find(QStringLiteral("lote"));
    // Long enough for the walk to begin but not to end among 20000 matching rows.
    QTest::qWait(30);
    ASSERT_TRUE(search.isSearching()) << "a page at a time, between the window's events";
    search.find(QString());
    EXPECT_FALSE(search.isSearching());
    EXPECT_FALSE(viewer.shownFound().isValid());

    search.find(QStringLiteral("lote"));
    ASSERT_TRUE(search.isSearching());
    ASSERT_TRUE(viewer.generate());
    EXPECT_FALSE(search.isSearching());
    EXPECT_EQ(search.pageCount(), 0);
}

TEST_F(ViewerSearchTest, PageThatFailsToBuildEndsTheSearchWithTheFailure)
{
    ASSERT_TRUE(viewer.generate());
    // Set after generate() has succeeded, so that the failure comes up while the search builds
    // pages.
    report.detail()->setBeforePrint([this] {
        if (data.row() == 130)
            throw std::runtime_error("falha na linha");
    });
    // Keeps the exception alive after the signal returns, so that its type can be checked by
    // rethrowing it.
    std::exception_ptr failure;
    QObject::connect(&search, &ViewerSearch::failed,
                     [&failure](std::exception_ptr error) { failure = error; });
    search.find(QStringLiteral("lote"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return failure != nullptr; }, 20000));
    EXPECT_FALSE(search.isSearching());
    EXPECT_THROW(std::rethrow_exception(failure), std::runtime_error);
}

} // namespace
