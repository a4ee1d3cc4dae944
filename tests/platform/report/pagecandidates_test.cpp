/*
 * Checks that searching a report loses nothing against a walk that builds every page: PageSearch
 * must report the same occurrences in the same order. PageCandidates is tested on its own, by
 * counting the pages it lets through for a text. Both work on a fixture of 260 generated rows, and
 * each test prepares the generator before asking for pages, with handlers that change captions set
 * before that. The data source counts column reads, so a test can also tell which columns were
 * left alone.
 */
#include "platform/report/band.h"
#include "platform/report/datatext.h"
#include "platform/report/generator.h"
#include "platform/report/group.h"
#include "platform/report/label.h"
#include "platform/report/memorydatasource.h"
#include "platform/report/pagecandidates.h"
#include "platform/report/pagesearch.h"
#include "platform/report/report.h"
#include "platform/report/sumtext.h"
#include "platform/report/textmatcher.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using report::FoundText;
using report::PageCandidates;
using report::PageSearch;
using report::TextMatcher;

// Rows that may say what their number and date columns hold, as a database's typed columns
// do, and count the reads of each column.
class RowsOfKnownKinds : public report::MemoryDataSource
{
public:
    using MemoryDataSource::MemoryDataSource;

    // Unknown for every column while kindsKnown is false, so the same rows serve searches with and
    // without typed columns. The text columns stay Unknown either way.
    FieldKind fieldKind(int field) const override
    {
        if (!kindsKnown)
            return FieldKind::Unknown;
        if (field == fieldIndex("QTY") || field == fieldIndex("WEIGHT"))
            return FieldKind::Number;
        return field == fieldIndex("DAY") ? FieldKind::DateTime : FieldKind::Unknown;
    }
    QVariant value(int field) const override
    {
        ++reads[field];
        return MemoryDataSource::value(field);
    }
    using MemoryDataSource::value;

    bool kindsKnown = false;
    mutable std::map<int, int> reads;
};

// A layout whose texts come from everywhere a page takes them: captions, the print time, the
// page description, group headers reprinted on continued pages, wrapped notes, formatted
// numbers and dates, a hidden column, and running sums printed in group headers and footers,
// the detail, the page footer and the summary.
class PageCandidatesTest : public testing::Test
{
protected:
    PageCandidatesTest()
    {
        report.setDataSource(&data);
        report.pageSetup().marginsMm = QMarginsF(10, 10, 10, 10);
        report.setFormatSettings(report::FormatSettings());
        report.setClock([] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); });

        report.pageHeader()->setHeight(10);
        report.pageHeader()->addLabel("title", "Relatório de caixas", QRectF(0, 0, 60, 4));
        report.pageHeader()
            ->addSystemText("printed", report::SystemText::Kind::PrintDateTime, QRectF(100, 0, 40, 4))
            ->setDisplayFormat("dd/mm/yyyy hh:nn");
        report.pageHeader()->addSum("carried", "QTY", QRectF(150, 0, 20, 4));
        report.pageFooter()->setHeight(5);
        report.pageFooter()
            ->addSystemText("pages", report::SystemText::Kind::PageDescription, QRectF(150, 0, 40, 4))
            ->setPageDescription("Folha %1 de %2");
        // Empty at first; tests give it a caption from handlers, either before the count or in the
        // middle of it.
        checked = report.pageFooter()->addLabel("checked", QString(), QRectF(0, 0, 40, 4));
        report.pageFooter()
            ->addSum("runningWeight", "WEIGHT", QRectF(100, 0, 30, 4))
            ->setDisplayFormat("#,0.000");

        report::Group* outer = report.addGroup("outer", "GRP");
        outer->setReprintHeader(true);
        outer->header()->setHeight(5);
        outer->header()->addDataText("outerValue", "GRP", QRectF(20, 0, 40, 4));
        // The group's first day: on a continued page, a row that page does not print.
        outer->header()->addDataText("outerSince", "DAY", QRectF(65, 0, 20, 4));
        outer->header()->addSum("outerSoFar", "QTY", QRectF(100, 0, 20, 4), outer);
        outer->footer()->setHeight(5);
        outer->footer()->addSum("outerQty", "QTY", QRectF(100, 0, 20, 4), outer);
        outer->footer()
            ->addSum("outerWeight", "WEIGHT", QRectF(130, 0, 30, 4), outer)
            ->setDisplayFormat("#,0.000");

        report::Group* inner = report.addGroup("inner", "SUB");
        inner->header()->setHeight(5);
        inner->header()->addDataText("innerValue", "SUB", QRectF(5, 0, 20, 4));
        inner->header()->addSum("innerOuterSoFar", "QTY", QRectF(100, 0, 20, 4), outer);
        inner->footer()->setHeight(5);
        inner->footer()->addSum("innerQty", "QTY", QRectF(100, 0, 20, 4), inner);
        // Printed from the group's last row, by the footer only.
        inner->footer()->addDataText("innerClosing", "CLOSING", QRectF(130, 0, 40, 4));

        report.detail()->setHeight(5);
        // Narrow enough that the long note of row 140 wraps, which spreads its words over several
        // text primitives.
        report.detail()->addDataText("note", "NOTE", QRectF(10, 0, 22, 4))->setWordWrap(true);
        report.detail()->addDataText("qty", "QTY", QRectF(40, 0, 10, 4));
        report.detail()->addDataText("weight", "WEIGHT", QRectF(55, 0, 20, 4))->setDisplayFormat("#,0.000");
        report.detail()->addDataText("day", "DAY", QRectF(80, 0, 20, 4));
        // Not printed, yet row 200 holds "segredo" here, so a filter that goes by the rows may let
        // its page through.
        report.detail()->addDataText("secret", "SECRET", QRectF(105, 0, 20, 4))->setVisible(false);
        report.detail()->addSum("runningQty", "QTY", QRectF(130, 0, 20, 4));

        report.summary()->setHeight(5);
        report.summary()->addSum("grandQty", "QTY", QRectF(100, 0, 20, 4));

        // Customers change every 90 rows and products every 13, so the breaks do not line up:
        // product 6 covers rows 78 to 90, and row 90 already belongs to "Cliente B". Quantities
        // run from 1 to 11. Each day covers five rows, which makes row 90 the first of 19/01/2024.
        for (int row = 0; row < 260; ++row) {
            const QString grp = QStringLiteral("Cliente %1").arg(QChar('A' + row / 90));
            const QString sub = QStringLiteral("Produto %1").arg(row / 13);
            // Values follow the column order given to data below. The closing text sits on the
            // last row of each 13, such as "Fim 7" on row 103.
            data.addRow({grp, sub, (row * 7) % 11 + 1, 1000.0 + row * 2.375,
                         QDate(2024, 1, 1).addDays(row / 5), note(row),
                         row == 200 ? QStringLiteral("segredo") : QString(),
                         row % 13 == 12 ? QStringLiteral("Fim %1").arg(row / 13) : QString()});
        }
    }

    // The two special rows are tested first, but neither is a multiple of 17, so no numbered note
    // is lost. Row 153 gives "Caixa 100153"; most rows have an empty note.
    static QString note(int row)
    {
        if (row == 140)
            return QStringLiteral("Caixa com avaria no transporte");
        if (row == 30)
            return QStringLiteral("Lote  duplo");
        return row % 17 == 0 ? QStringLiteral("Caixa %1").arg(100000 + row) : QString();
    }

    // Every occurrence as a walk building every page finds it, from firstPage on, then from 0;
    // from the pages built once before when the handlers keep nothing between pages.
    std::vector<FoundText> plainWalk(const QString& text, int firstPage)
    {
        const TextMatcher matcher(text);
        std::vector<FoundText> found;
        std::vector<TextMatcher::Range> ranges;
        for (int i = 0; i < generator.pageCount(); ++i) {
            // Wraps past the last page: from page 2 of 5 the order is 2, 3, 4, 0, 1.
            const int index = (firstPage + i) % generator.pageCount();
            const report::Page page = built.empty() ? generator.page(index) : built[size_t(index)];
            for (size_t p = 0; p < page.primitives().size(); ++p) {
                if (page.primitives()[p].kind != report::Primitive::Kind::Text)
                    continue;
                ranges.clear();
                matcher.findAll(page.text(page.primitives()[p]), ranges);
                for (const TextMatcher::Range& range : ranges)
                    found.push_back({index, int(p), range.start, range.length});
            }
        }
        return found;
    }

    // The search's occurrences and reading order are the plain walk's.
    void expectSameAsPlainWalk(const QString& text, int firstPage)
    {
        const std::vector<FoundText> expected = plainWalk(text, firstPage);
        PageSearch search(generator, text, firstPage);
        search.searchUntil(QDeadlineTimer(QDeadlineTimer::Forever));
        ASSERT_TRUE(search.isComplete());
        ASSERT_EQ(search.found(), expected) << qPrintable(text) << " from page " << firstPage;
        // Occurrences on pages before firstPage, which come last in search order but first in
        // reading order.
        int before = 0;
        for (const FoundText& found : expected)
            before += found.page < firstPage ? 1 : 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            // With five occurrences, two of them before firstPage, items 0 to 2 read as 2 to 4,
            // while items 3 and 4 read as 0 and 1.
            const int reading = expected[i].page >= firstPage ? int(i) + before
                                                              : int(i) - int(expected.size()) + before;
            EXPECT_EQ(search.readingIndex(int(i)), reading) << qPrintable(text);
        }
    }

    // Counts the pages a fresh filter cannot rule out, asked in page order. This is not the number
    // of pages holding the text: a page let through may turn out to hold nothing.
    int candidates(const QString& text)
    {
        const TextMatcher matcher(text);
        PageCandidates filter(generator, matcher);
        int count = 0;
        for (int page = 0; page < generator.pageCount(); ++page)
            count += filter.mayHold(page) ? 1 : 0;
        return count;
    }

    report::Report report;
    RowsOfKnownKinds data{QStringList{"GRP", "SUB", "QTY", "WEIGHT", "DAY", "NOTE", "SECRET", "CLOSING"}};
    report::Label* checked = nullptr;
    report::Generator generator{report};
    // Copies in page order, as plainWalk() indexes them by page number. While this is empty, the
    // walk has the generator build each page anew.
    std::vector<report::Page> built;
};

TEST_F(PageCandidatesTest, FindsWhatAWalkOverEveryPageFinds)
{
    ASSERT_TRUE(generator.prepare());
    ASSERT_GE(generator.pageCount(), 5);
    int total = 0;
    for (int row = 0; row < data.rowCount(); ++row) {
        data.seek(row);
        total += data.value("QTY").toInt();
    }
    // Kept in a variable of its own because the table below stores only a pointer to its
    // characters. The quantities add up to 1562.
    const QByteArray grandTotal = QByteArray::number(total);
    const struct
    {
        const char* text;
        const char* where;
        bool found;
    } cases[] = {
        {"caixa 100153", "a detail line", true},
        {"Caixa com avaria no transporte", "a note wrapped over lines: no line holds it whole", false},
        {"avaria", "one line of a wrapped note", true},
        {"lote duplo", "a wrapped note, its two blanks printed as one", true},
        {"Folha 3 de", "the page description", true},
        {"06/05/2024 07:08", "the print time", true},
        {"relatorio DE", "a caption: every page is built", true},
        {"Cliente B", "group headers, reprinted on continued pages", true},
        {"19/01/2024", "a group's first day, reprinted on pages without its row", true},
        {"Fim 7", "a group footer, from the group's last row", true},
        {"1.142,500", "a formatted weight", true},
        {"13/01/2024", "a date", true},
        {"segredo", "a hidden column only: its page is built and holds nothing", false},
        {grandTotal.constData(), "running sums and the grand total only", true},
        {"no such text", "nowhere", false},
    };
    for (const auto& c : cases) {
        for (const int firstPage : {0, 2, generator.pageCount() - 1})
            expectSameAsPlainWalk(QString::fromUtf8(c.text), firstPage);
        // The comparison alone would pass if both sides found nothing, so the walk is held against
        // the expected outcome too.
        EXPECT_EQ(!plainWalk(QString::fromUtf8(c.text), 0).empty(), c.found) << c.where;
    }
}

// Each text the pages print, whole and its last four characters, is searched: the sums of each
// group and of the page at every break, the running totals, every page number.
TEST_F(PageCandidatesTest, EveryPrintedTextIsFoundWhereTheWalkFindsIt)
{
    ASSERT_TRUE(generator.prepare());
    // At least 400 walks follow, so the pages are built once. No handler is set here that could
    // make a rebuilt page differ.
    generator.forEachPage(0, generator.pageCount() - 1,
                          [this](const report::Page& page) { built.push_back(page); });
    std::set<QString> texts;
    for (const report::Page& page : built) {
        for (const report::Primitive& primitive : page.primitives()) {
            if (primitive.kind != report::Primitive::Kind::Text)
                continue;
            const QString text = page.text(primitive).trimmed();
            texts.insert(text);
            // The tails match inside a longer text, such as ",500" in "1.142,500". A text of four
            // characters or fewer gives the same entry again, which the set drops.
            texts.insert(text.right(4));
        }
    }
    ASSERT_GT(texts.size(), 200u);
    for (const bool kindsKnown : {false, true}) {
        data.kindsKnown = kindsKnown;
        for (const QString& text : texts) {
            if (!text.isEmpty())
                expectSameAsPlainWalk(text, 1);
        }
    }
}

TEST_F(PageCandidatesTest, ColumnsOfAKindThatCannotPrintTheTextAreNotRead)
{
    ASSERT_TRUE(generator.prepare());
    data.kindsKnown = true;
    // Drops the reads made so far, those of prepare() included, so the counts below belong to the
    // filter alone.
    data.reads.clear();
    // More digits in a row than a date (its year counted as seven) or a weight prints.
    EXPECT_EQ(candidates("10015300"), 0);
    EXPECT_EQ(data.reads[data.fieldIndex("DAY")], 0);
    EXPECT_EQ(data.reads[data.fieldIndex("WEIGHT")], 0);
    // NOTE has no known kind, so it could hold these digits and has to be read before pages are
    // ruled out.
    EXPECT_GT(data.reads[data.fieldIndex("NOTE")], 0);
    data.reads.clear();
    // A date can print this text, so the DAY column must be read this time. Rows 60 to 64 hold
    // that day.
    EXPECT_GE(candidates("13/01/2024"), 1);
    EXPECT_GT(data.reads[data.fieldIndex("DAY")], 0);
}

TEST_F(PageCandidatesTest, RulesOutThePagesTheRowsCannotPrintItOn)
{
    ASSERT_TRUE(generator.prepare());
    // A row on a page's last line may start the next page too.
    EXPECT_LE(candidates("Caixa 100153"), 2);
    EXPECT_LE(candidates("segredo"), 2);
    EXPECT_EQ(candidates("no such text"), 0);
    // Page descriptions differ by page number, so a single page can print this one.
    EXPECT_EQ(candidates("Folha 2 de"), 1);
    // Longer than the digits any quantity, sum or weight prints: only the note's page.
    EXPECT_LE(candidates("100153"), 2);
    EXPECT_EQ(candidates(QString::fromUtf8("Relatório")), generator.pageCount());
}

TEST_F(PageCandidatesTest, CaptionChangedByAHandlerWhileCountingBuildsEveryPage)
{
    // Shown from row 150 to row 229 only: after the count the caption is empty again.
    report.detail()->setBeforePrint([this] {
        // Nothing touches the caption between these two rows, so it keeps its value for all the
        // rows from 150 to 229.
        if (data.row() == 150)
            checked->setCaption(QStringLiteral("Conferido"));
        else if (data.row() == 230)
            checked->setCaption(QString());
    });
    ASSERT_TRUE(generator.prepare());
    // Going by the caption as it stands now, a filter would see it empty and drop the very pages
    // that print it.
    EXPECT_EQ(candidates("Conferido"), generator.pageCount());
    // Keeps the comparison below from being one of two empty results. The walk builds its pages
    // anew here, as built is left empty.
    ASSERT_FALSE(plainWalk("Conferido", 0).empty());
    expectSameAsPlainWalk("Conferido", 0);
}

TEST_F(PageCandidatesTest, CaptionsChangedBeforeTheCountAreLookedAtAsTheyStand)
{
    // Set before the rows are counted and to the same value whenever it runs, so the caption still
    // stands as printed when the filter looks at it.
    report.setBeforePrint([this] { checked->setCaption(QStringLiteral("Conferido")); });
    ASSERT_TRUE(generator.prepare());
    EXPECT_EQ(candidates("Conferido"), generator.pageCount());
    // Unlike a caption changed during the count, this one must leave the filter able to rule out
    // pages for other texts.
    EXPECT_LE(candidates("Caixa 100153"), 2);
}

} // namespace
