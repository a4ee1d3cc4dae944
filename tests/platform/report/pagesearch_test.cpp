/*
 * Searches a four-page report for text and checks which pages, characters and reading positions
 * come back. The test class adds a note field and rows to the shared report and counts the pages
 * with prepare(), and each test then starts a PageSearch from a chosen page. searchUntil() does
 * the walking under a deadline, and the results are read from the search afterwards.
 */
#include "reportfixture.h"

#include "platform/report/pagesearch.h"
#include "platform/report/textmatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using report::FoundText;
using report::PageSearch;

// Three notes on a four-page report: on the first, the third and the last page.
class PageSearchTest : public testing::Test, public ReportFixture
{
protected:
    PageSearchTest()
    {
        report.detail()->addDataText("detailNote", "NOTE", QRectF(30, 0, 60, 4));
        for (int row = 0; row < kRows; ++row)
            data.addRow({"A", "x", 1, note(row)});
        generator.prepare();
    }

    static QString note(int row)
    {
        // The three notes differ in case and accents but fold alike, so one plain query finds them
        // all.
        switch (row) {
        case 3:
            return QString::fromUtf8("Caixa São João");
        case 120:
            return QStringLiteral("CAIXA SAO JOAO 2");
        case kRows - 1:
            return QString::fromUtf8("última caixa são joão");
        default:
            return QString();
        }
    }

    // Page and marked characters of each occurrence.
    std::vector<std::pair<int, QString>> marked(const PageSearch& search)
    {
        std::vector<std::pair<int, QString>> list;
        for (const FoundText& found : search.found()) {
            const report::Page page = generator.page(found.page);
            // start and length count characters of the text as printed, not of its folded form, so
            // mid() returns the accents too.
            const QString& text = page.text(page.primitives().at(size_t(found.primitive)));
            list.emplace_back(found.page, text.mid(found.start, found.length));
        }
        return list;
    }

    static constexpr int kRows = 200;
    report::Generator generator{report};
};

TEST_F(PageSearchTest, WalksFromTheStartingPageToTheEndAndOnFromTheFirst)
{
    ASSERT_EQ(generator.pageCount(), 4);
    const struct
    {
        int firstPage;
        std::vector<int> pages;
        // For each occurrence in the order found, its place counted from the report's top:
        // starting at page 2, the pages 2, 3, 0 hold occurrences 1, 2, 0.
        std::vector<int> readingOrder;
    } cases[] = {
        {0, {0, 2, 3}, {0, 1, 2}},
        {2, {2, 3, 0}, {1, 2, 0}},
        {3, {3, 0, 2}, {2, 0, 1}},
    };
    for (const auto& c : cases) {
        PageSearch search(generator, QStringLiteral("sao joao"), c.firstPage);
        EXPECT_FALSE(search.searchUntil(QDeadlineTimer(QDeadlineTimer::Forever)));
        ASSERT_TRUE(search.isComplete());
        const auto found = marked(search);
        ASSERT_EQ(found.size(), 3u) << c.firstPage;
        std::vector<int> pages;
        std::vector<int> order;
        for (size_t i = 0; i < found.size(); ++i) {
            pages.push_back(found[i].first);
            order.push_back(search.readingIndex(int(i)));
        }
        EXPECT_EQ(pages, c.pages) << c.firstPage;
        EXPECT_EQ(order, c.readingOrder) << c.firstPage;
        for (const auto& [page, text] : found)
            EXPECT_EQ(report::TextMatcher::fold(text), QStringLiteral("sao joao")) << page;
    }
}

TEST_F(PageSearchTest, EachSliceWalksAtLeastOnePageAndStopsAtItsDeadline)
{
    PageSearch search(generator, QStringLiteral("caixa"), 1);
    int slices = 0;
    while (search.searchUntil(QDeadlineTimer(0)))
        ++slices;
    // The deadline has already passed, so a call walks one page; the last call returns false and
    // is not counted: 3 + 1 = 4.
    EXPECT_EQ(slices + 1, generator.pageCount());
    EXPECT_EQ(search.pagesSearched(), generator.pageCount());
    EXPECT_EQ(search.found().size(), 3u);
}

TEST_F(PageSearchTest, FindsTheLayoutsOwnTextsOnEveryPage)
{
    PageSearch search(generator, QStringLiteral("PAGINA 4 DE 4"), 0);
    search.searchUntil(QDeadlineTimer(QDeadlineTimer::Forever));
    const auto found = marked(search);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], std::make_pair(3, QString::fromUtf8("Página 4 de 4")));
}

TEST_F(PageSearchTest, BlankTextSearchesNothing)
{
    PageSearch search(generator, QStringLiteral("  "), 0);
    EXPECT_FALSE(search.searchUntil(QDeadlineTimer(QDeadlineTimer::Forever)));
    EXPECT_TRUE(search.isComplete());
    // Nothing to look for means no pages to walk, so the search is complete although the report
    // has four pages.
    EXPECT_EQ(search.pageCount(), 0);
    EXPECT_TRUE(search.found().empty());
}

TEST_F(PageSearchTest, PageThatFailsToBuildReachesTheCaller)
{
    // Set after the constructor has counted the pages, so the handler first throws when the search
    // itself builds the page with row 150.
    report.detail()->setBeforePrint([this] {
        if (data.row() == 150)
            throw std::runtime_error("falha na linha");
    });
    PageSearch search(generator, QStringLiteral("caixa"), 0);
    EXPECT_THROW(search.searchUntil(QDeadlineTimer(QDeadlineTimer::Forever)), std::runtime_error);
}

} // namespace
