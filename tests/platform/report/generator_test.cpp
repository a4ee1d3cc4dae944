/*
 * Checks how the generator counts pages, prints nested groups with their sums, and builds single
 * pages afterwards. A test adds rows to the fixture, sets options or handlers on its bands, calls
 * prepare() to count the pages and then asks for pages by index. Handlers run during the count and
 * again while a page is built, so tests clear their records in between or hand their state over
 * through setStateHandlers. The layout nests groups by SUB inside groups by GRP; its body runs
 * from 20 to 282 mm and holds 52 bands of 5 mm.
 */
#include "reportfixture.h"

#include "platform/report/pagecache.h"
#include "platform/report/rendercontext.h"
#include "platform/report/textmetrics.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

using report::Generator;
using report::Page;

// Index of the first text equal to `text` on the page, -1 when absent.
int indexOf(const Page& page, const QString& text)
{
    return int(page.texts().indexOf(text));
}

// Gives the place of the first match. A missing text gives a rectangle at -1, -1, in line with the
// index of -1 above.
QRectF rectOf(const Page& page, const QString& text)
{
    for (const report::Primitive& primitive : page.primitives()) {
        if (primitive.kind == report::Primitive::Kind::Text && page.text(primitive) == text)
            return primitive.rect;
    }
    return QRectF(-1, -1, 0, 0);
}

double topOf(const Page& page, const QString& text)
{
    return rectOf(page, text).top();
}

// The fixture is a separate base, so a test can also create more of them, such as a second layout
// or a fresh report for each case.
class GeneratorTest : public testing::Test, public ReportFixture
{};

TEST_F(GeneratorTest, OuterBreakRestartsInnerGroupAndFootersCloseInnerFirst)
{
    addRows("A", "x", 2);
    addRows("A", "y", 1);
    addRows("B", "y", 2);
    QStringList events;
    // Makes a handler that notes the band's initials and the group values the data source shows at
    // that moment. A footer must still see its own group's last row, IF:Ax and not IF:Ay, although
    // the next row is what ends the group.
    const auto record = [this, &events](const char* band) {
        return [this, &events, band] {
            events << QString::fromLatin1(band) + ":" + data.value("GRP").toString()
                          + data.value("SUB").toString();
        };
    };
    outer->header()->setBeforePrint(record("OH"));
    inner->header()->setBeforePrint(record("IH"));
    report.detail()->setBeforePrint(record("D"));
    inner->footer()->setBeforePrint(record("IF"));
    outer->footer()->setBeforePrint(record("OF"));
    report.summary()->setBeforePrint(record("S"));

    Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    // From A y to B y the inner value stays y, yet the outer break closes the inner group and
    // opens it again.
    EXPECT_EQ(events, QStringList({"OH:Ax", "IH:Ax", "D:Ax", "D:Ax", "IF:Ax", "IH:Ay", "D:Ay", "IF:Ay",
                                   "OF:Ay", "OH:By", "IH:By", "D:By", "D:By", "IF:By", "OF:By", "S:By"}));
}

TEST_F(GeneratorTest, SumsResetWithTheirGroupAndGrandTotalNever)
{
    // The last argument is the quantity of each row: 2 * 3 = 6 and 1 * 5 = 5 make 11 for A, 2 * 7
    // = 14 is all of B, and the report comes to 25.
    addRows("A", "x", 2, 3);
    addRows("A", "y", 1, 5);
    addRows("B", "y", 2, 7);
    Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    ASSERT_EQ(generator.pageCount(), 1);
    const QStringList texts = generator.page(0).texts();
    QStringList totals;
    for (int i = 0; i < texts.size(); ++i) {
        // A sum prints right after its caption, so the text that follows is its value.
        if (texts[i].startsWith("Total"))
            totals << texts[i] + "=" + texts[i + 1];
    }
    EXPECT_EQ(totals, QStringList({"Total sub=6", "Total sub=5", "Total grupo=11", "Total sub=14",
                                   "Total grupo=14", "Total geral=25"}));
}

TEST_F(GeneratorTest, HiddenFooterStillAccumulatesItsSums)
{
    addRows("A", "x", 3, 2);
    addRows("A", "y", 2, 10);
    // A running total in the inner footer that never resets, shown only for "y".
    auto* running = inner->footer()->addSum("running", "QTY", QRectF(150, 0, 20, 4));
    running->setDisplayFormat("Acumulado 0");
    // The inner header runs before the footer of the same group, so it can settle whether that
    // footer will show.
    inner->header()->setBeforePrint(
        [this] { inner->footer()->setVisible(data.value("SUB").toString() == "y"); });
    Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    const QStringList texts = generator.page(0).texts();
    EXPECT_EQ(texts.count("Total sub"), 1);
    // 3 * 2 from the hidden footer of x plus 2 * 10 from y make 26; a hidden footer that skipped
    // its sums would leave 20.
    EXPECT_TRUE(texts.contains("Acumulado 26"));
    EXPECT_EQ(texts.filter("Acumulado").size(), 1);
}

// Rows of one field, the value of each computed from its index, so a million rows cost nothing.
class TenthsSource : public report::DataSource
{
public:
    explicit TenthsSource(int rows)
        : m_rows(rows)
    {}
    int rowCount() const override { return m_rows; }
    void seek(int row) override { m_row = row; }
    int row() const override { return m_row; }
    // A name other than V and G gives -1, for a field that does not exist.
    int fieldIndex(const QString& name) const override { return name == "V" ? 0 : name == "G" ? 1 : -1; }
    // Integer division by 250000 splits a million rows into the groups 0 to 3.
    QVariant value(int field) const override { return field == 0 ? QVariant(0.1) : QVariant(m_row / 250000); }

private:
    int m_rows;
    int m_row = 0;
};

TEST(GeneratorSums, AMillionTenthsSumExactlyAndResetPerGroup)
{
    TenthsSource data(1000000);
    report::Report report;
    report.setDataSource(&data);
    report::Group* group = report.addGroup("g", "G");
    group->footer()->setHeight(5);
    auto* groupSum = group->footer()->addSum("groupSum", "V", QRectF(0, 0, 50, 4), group);
    groupSum->setDisplayFormat("#,0.000000");
    // Lines without height keep the million rows on one page.
    report.detail()->setHeight(0);
    report.summary()->setHeight(5);
    report.summary()->addSum("total", "V", QRectF(0, 0, 50, 4))->setDisplayFormat("#,0.000000");
    report.setFormatSettings(report::FormatSettings());

    Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    ASSERT_EQ(generator.pageCount(), 1);
    // 250,000 tenths make 25,000 in each group and 100,000 in all. Adding 0.1 as a double would
    // drift, and six decimals are enough to show it in the total.
    EXPECT_EQ(generator.page(0).texts(), QStringList({"25.000,000000", "25.000,000000", "25.000,000000",
                                                      "25.000,000000", "100.000,000000"}));
}

TEST_F(GeneratorTest, KeepTogetherMovesAGroupThatFitsAPageToTheNextPage)
{
    outer->setKeepTogether(true);
    addRows("A", "x", 30);
    addRows("B", "x", 30);
    addRows("C", "x", 60);
    Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    // A: 1 + 1 + 30 + 1 + 1 = 34 bands; B needs 34 more, more than the 18 left, so it moves;
    // C (64 bands) is longer than a page and follows B at once.
    ASSERT_EQ(generator.pageCount(), 3);
    const Page first = generator.page(0);
    const Page second = generator.page(1);
    EXPECT_EQ(indexOf(first, "B"), -1);
    // One text comes before the body's, so positions 1 and 2 are the first ones printed there: B
    // opens the page.
    EXPECT_EQ(second.texts().mid(1, 2), QStringList({"Grupo:", "B"}));
    // B takes 34 of the 52 bands, and C starts in the 18 left.
    EXPECT_NE(indexOf(second, "C"), -1);
}

TEST_F(GeneratorTest, WithoutKeepTogetherAGroupStartsWhereThePreviousEnded)
{
    addRows("A", "x", 30);
    addRows("B", "x", 30);
    Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    // A leaves 18 bands here as well; without the option B starts in them, although it needs 34.
    EXPECT_NE(indexOf(generator.page(0), "B"), -1);
}

TEST_F(GeneratorTest, ContinuedGroupReprintsItsHeaderWithItsFirstRowOnEveryPage)
{
    outer->setReprintHeader(true);
    addRows("A", "x", 1);
    addRows("A", "y", 119);
    Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    ASSERT_EQ(generator.pageCount(), 3);
    for (int index = 1; index < 3; ++index) {
        const Page page = generator.page(index);
        EXPECT_EQ(page.texts().mid(1, 2), QStringList({"Grupo:", "A"})) << index;
        EXPECT_EQ(rectOf(page, "Grupo:"), QRectF(10, 20, 20, 4)) << index;
        // On the second page the group is still running, so its total must be missing there and
        // present on the third.
        EXPECT_EQ(indexOf(page, "Total grupo") == -1, index == 1) << index;
    }
    // The reprinted header takes one of the 52 bands. Page 1 holds 47 lines of y after the four
    // bands of x and its two group headers are counted with y's header, page 2 holds 51, and page
    // 3 the last 21: 119 in all.
    EXPECT_EQ(generator.page(1).texts().count("y"), 52 - 1);
}

// The body holds 52 bands. Group A takes its headers, its rows and its footers; what is left
// of the page decides whether B's headers could be stranded at its foot.
TEST_F(GeneratorTest, AGroupHeaderNeverEndsAPageWithoutItsFirstLine)
{
    struct Case
    {
        int rowsOfA;
        bool reprint;
        int pageOfB; // 1-based page holding B's header and first line
    };
    // A needs four bands besides its rows. 47 rows leave one band and 46 leave two, both too few
    // for B's two headers and a line; 45 leave three, which is just enough, and 48 fill the page.
    const Case cases[] = {
        {47, false, 2}, // B's outer header alone in the last slot
        {46, false, 2}, // both of B's headers in the last two slots
        {47, true, 2},  {45, false, 1}, // headers and first line just fit
        {48, false, 2}, // B starts on the fresh page anyway
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps rows and the reprint option from carrying over to the
        // next one.
        ReportFixture fixture;
        fixture.outer->setReprintHeader(c.reprint);
        fixture.addRows("A", "x", c.rowsOfA);
        fixture.addRows("B", "y", 3);
        Generator generator(fixture.report);
        ASSERT_TRUE(generator.prepare());
        const std::vector<Page> pages = fixture.allPages(generator);
        const auto first = std::find_if(pages.begin(), pages.end(),
                                        [](const Page& page) { return page.texts().contains("B"); });
        ASSERT_NE(first, pages.end()) << c.rowsOfA;
        EXPECT_EQ(first - pages.begin() + 1, c.pageOfB) << c.rowsOfA << " rows";
        EXPECT_GE(first->texts().count("y"), 2) << c.rowsOfA << " rows"; // the inner header's and a line's
    }
}

// A header without height still belongs with its first line: its handler runs on the page the
// line prints on, after the outer group's reprinted header, as a layout's state needs.
TEST_F(GeneratorTest, ZeroHeightHeaderBreakingWithItsFirstLineFollowsTheReprintedOuterHeader)
{
    outer->setReprintHeader(true);
    inner->header()->setHeight(0);
    // Its component is hidden too, so the band without height has nothing to draw.
    inner->header()->components().front()->setVisible(false);
    // Page 1: outer header, 50 lines of x, x's footer: 52 bands; y's first line goes on page 2.
    addRows("A", "x", 50);
    addRows("A", "y", 1);
    QStringList events;
    outer->header()->setBeforePrint([&] { events << "OH"; });
    inner->header()->setBeforePrint([&] { events << "IH:" + data.value("SUB").toString(); });
    report.detail()->setBeforePrint([&] { events << "D:" + data.value("SUB").toString(); });
    Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    ASSERT_EQ(generator.pageCount(), 2);
    // The count has already run the handlers; clearing the list leaves only what building the
    // second page does.
    events.clear();
    generator.page(1);
    ASSERT_GE(events.size(), 3);
    EXPECT_EQ(events.mid(0, 3), QStringList({"OH", "IH:y", "D:y"}));
}

TEST_F(GeneratorTest, ReprintedHeaderRunsItsHandlerOnEveryPage)
{
    outer->setReprintHeader(true);
    addRows("A", "x", 120);
    int headers = 0;
    outer->header()->setBeforePrint([&headers] { ++headers; });
    Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    // Only the count has run so far: one header where the group starts and one on each page it
    // continues on.
    EXPECT_EQ(headers, generator.pageCount());
}

TEST_F(GeneratorTest, PageDescriptionCarriesTheTotalPageCount)
{
    addRows("A", "x", 150);
    Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    // Two headers, 150 lines and two footers make 154 bands before the summary, and three pages
    // hold 156.
    ASSERT_EQ(generator.pageCount(), 3);
    // Even the first page can name the total, because prepare() has counted all the pages before
    // one is built.
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(generator.page(index).texts().last(), QString("Página %1 de 3").arg(index + 1));
}

// A page number is written one way wherever it shows: grouped in thousands, as the viewer's
// page box and status line write it.
TEST_F(GeneratorTest, PageDescriptionGroupsPageNumbersInThousands)
{
    report::SystemText* description = report.pageFooter()->addSystemText(
        "grouped", report::SystemText::Kind::PageDescription, QRectF(0, 0, 60, 4));
    const struct
    {
        int page;
        int count;
        QChar separator;
        const char* text;
    } cases[] = {
        {1, 1, '.', "Página 1 de 1"},
        {999, 1000, '.', "Página 999 de 1.000"},
        {1234, 13800, '.', "Página 1.234 de 13.800"},
        {1234, 1234567, ',', "Página 1,234 de 1,234,567"},
    };
    for (const auto& c : cases) {
        // The component is asked for its text directly, with a context made by hand, so a count
        // such as 1,234,567 needs no document of that size.
        report::RenderContext context;
        context.settings.groupSeparator = c.separator;
        context.pageNumber = c.page;
        context.pageCount = c.count;
        EXPECT_EQ(description->text(context), QString::fromUtf8(c.text));
    }
}

TEST_F(GeneratorTest, NoDataGivesOneBlankPage)
{
    Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    ASSERT_EQ(generator.pageCount(), 1);
    // Without rows not even the page header or footer prints, yet there is still a page of the
    // right size to show.
    EXPECT_TRUE(generator.page(0).primitives().empty());
    EXPECT_EQ(generator.page(0).sizeMm(), QSizeF(210, 297));
}

TEST_F(GeneratorTest, WrappedTextStretchesItsBandAndPushesTheNextOneDown)
{
    report.detail()->addDataText("note", "NOTE", QRectF(40, 0, 25, 4))->setWordWrap(true);
    data.addRow({"A", "x", 1, "uma observação bastante longa que ocupa várias linhas\n\nfim"});
    data.addRow({"A", "x", 2, "curta"});
    Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    const Page page = generator.page(0);
    const double first = topOf(page, "1");
    const double second = topOf(page, "2");
    // Each wrapped line is a text of its own. Between the two quantities stand the note's lines
    // and one more text, so with seven lines the distance is 9, less 2.
    const int lines = int(page.texts().indexOf("2")) - int(page.texts().indexOf("1")) - 2;
    ASSERT_GE(lines, 5); // several wrapped lines, the empty one kept, then "fim"
    EXPECT_TRUE(page.texts().contains(""));
    const double lineHeight = report::TextMetrics::lineHeightMm(report::TextMetrics::font("Arial", 8));
    // The band is 5 mm high for a note of 4 mm, so it grows by what the lines need beyond those 4.
    EXPECT_NEAR(second - first, 5.0 + lines * lineHeight - 4.0, 1e-6);
    // Only texts with a blank are held to the note's 25 mm, since a single word has no blank to
    // wrap at.
    for (const QString& text : page.texts())
        EXPECT_LE(report::TextMetrics::widthMm(report::TextMetrics::font("Arial", 8), text),
                  text.contains(' ') ? 25.0 : 1000.0)
            << text.toStdString();
}

TEST_F(GeneratorTest, BandTallerThanAPageContinuesOnTheNextPages)
{
    report.detail()->addDataText("note", "NOTE", QRectF(40, 0, 25, 4))->setWordWrap(true);
    QStringList words;
    // Numbered words are all different, so one lost, repeated or swapped at a page break shows in
    // the final comparison.
    for (int i = 0; i < 400; ++i)
        words << QString("palavra%1").arg(i);
    data.addRow({"A", "x", 1, words.join(' ')});
    Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    ASSERT_GE(generator.pageCount(), 2);
    QStringList printed;
    for (int index = 0; index < generator.pageCount(); ++index) {
        const Page page = generator.page(index);
        for (const report::Primitive& primitive : page.primitives()) {
            if (primitive.kind != report::Primitive::Kind::Text
                || !page.text(primitive).startsWith("palavra"))
                continue;
            // The body ends at 297 - 10 - 5 = 282 mm; the small tolerance absorbs rounding.
            EXPECT_LE(primitive.rect.bottom(), 297.0 - 10.0 - 5.0 + 1e-6);
            printed += page.text(primitive).split(' ');
        }
    }
    EXPECT_EQ(printed, words);
}

// Handlers that keep state between bands, as a layout's owner does: the detail hides its
// group text when it repeats the previous line's, and a reprinted header clears the memory.
struct RepeatHider
{
    QString previous;
    // Counts detail lines and is never reset, so its value on a page depends on all the lines
    // before it.
    int lines = 0;
};

TEST_F(GeneratorTest, PagesBuiltInAnyOrderEqualTheSequentialRun)
{
    outer->setReprintHeader(true);
    outer->setKeepTogether(true);
    report.detail()->addDataText("note", "NOTE", QRectF(40, 0, 25, 4))->setWordWrap(true);
    auto* subText = report.findChild<report::DataText*>("detailSub");
    ASSERT_NE(subText, nullptr);
    RepeatHider state;
    outer->header()->setBeforePrint([&state] { state.previous.clear(); });
    report.detail()->setBeforePrint([&] {
        const QString key = data.value("SUB").toString();
        subText->setVisible(key != state.previous);
        // Each line decides again whether the footer shows: it is hidden when the count is a
        // multiple of three, so the layout itself depends on saved state.
        inner->footer()->setVisible(++state.lines % 3 != 0);
        state.previous = key;
    });
    // A page built alone has to start with the state the sequential run had there. These two let
    // the generator take a copy of the struct and put it back.
    report.setStateHandlers([&state] { return std::any(state); },
                            [&state](const std::any& saved) { state = std::any_cast<RepeatHider>(saved); });
    // A fixed seed gives the same rows on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int group = 0; group < 40; ++group) {
        for (int sub = 0; sub < int(random() % 4) + 1; ++sub) {
            const int rows = int(random() % 9) + 1;
            for (int row = 0; row < rows; ++row)
                data.addRow(
                    {QString("G%1").arg(group), QString("S%1").arg(sub), int(random() % 100),
                     random() % 5 == 0 ? QString("nota longa que quebra em linhas %1").arg(row) : QString()});
        }
    }
    // A last group of 120 lines is longer than a page, so its header is reprinted and the handler
    // clears the remembered text in the middle of a group.
    for (int row = 0; row < 120; ++row)
        data.addRow({"G99", QString("S%1").arg(row / 50), row, QString()});
    Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    ASSERT_GT(generator.pageCount(), 4);
    const std::vector<Page> sequential = allPages(generator);
    ASSERT_EQ(int(sequential.size()), generator.pageCount());
    std::vector<int> order(sequential.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // In shuffled order a page cannot lean on the handler state left by the page before it.
    std::shuffle(order.begin(), order.end(), random);
    report::PageCache cache(generator, 2);
    for (int index : order)
        EXPECT_TRUE(*cache.page(index) == sequential[size_t(index)]) << "page " << index;
}

TEST_F(GeneratorTest, MeasuringAKeptTogetherGroupLeavesNoTraceInHandlerState)
{
    outer->setKeepTogether(true);
    addRows("A", "x", 30);
    addRows("B", "x", 30);
    auto* number = report.detail()->addLabel("number", QString(), QRectF(150, 0, 20, 4));
    int counter = 0;
    // The counter makes each run of the handler visible in print: a run during measuring that was
    // not undone would leave a gap between n1 and n60.
    report.detail()->setBeforePrint([&] { number->setCaption(QString("n%1").arg(++counter)); });
    report.setStateHandlers([&counter] { return std::any(counter); },
                            [&counter](const std::any& saved) { counter = std::any_cast<int>(saved); });
    Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    // Each group takes 34 bands, so B does not fit in the 18 left after A and has to be measured
    // before it moves.
    ASSERT_EQ(generator.pageCount(), 2);
    QStringList numbers;
    for (const Page& page : allPages(generator))
        numbers += page.texts().filter(QRegularExpression("^n\\d+$"));
    QStringList expected;
    for (int i = 1; i <= 60; ++i)
        expected << QString("n%1").arg(i);
    EXPECT_EQ(numbers, expected);
}

TEST_F(GeneratorTest, BuildingCountedPagesRunsTheLineHandlerOncePerLine)
{
    // B and C are measured where they start, not at the top of a page; the pages built again
    // take the count's answers instead of walking those groups twice.
    outer->setKeepTogether(true);
    addRows("A", "x", 30);
    addRows("B", "x", 10);
    addRows("C", "x", 8);
    addRows("D", "x", 40);
    QList<int> rows;
    report.detail()->setBeforePrint([&] { rows << data.row(); });
    Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    // Each group takes four bands besides its rows: A's 34 and B's 14 fill 48, so C's 12 move to
    // page 2, and D's 44 do not fit after them and move to page 3.
    ASSERT_EQ(generator.pageCount(), 3);
    QList<int> built;
    for (int index = 0; index < generator.pageCount(); ++index) {
        // The first clearing drops the runs made by the count; the later ones keep a page's rows
        // from being added twice.
        rows.clear();
        generator.page(index);
        built += rows;
    }
    // 30 + 10 + 8 + 40 = 88 rows, each expected once and in order. A group walked again for
    // measuring would repeat its rows.
    QList<int> expected(88);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(built, expected);
}

TEST_F(GeneratorTest, PrintTimeIsTakenOncePerRunAndReportHandlerRunsOnce)
{
    addRows("A", "x", 150);
    report.pageFooter()
        ->addSystemText("when", report::SystemText::Kind::PrintDateTime, QRectF(0, 0, 40, 4))
        ->setDisplayFormat("dd/mm/yyyy hh:nn");
    int clockCalls = 0;
    int reportHandler = 0;
    // The clock moves on an hour with each call, from 08:08 at the first, so a second reading
    // would print 09:08.
    report.setClock([&clockCalls] {
        ++clockCalls;
        return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)).addSecs(clockCalls * 3600);
    });
    report.setBeforePrint([&reportHandler] { ++reportHandler; });
    Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    for (int index = 0; index < generator.pageCount(); ++index)
        EXPECT_TRUE(generator.page(index).texts().contains("06/05/2024 08:08"));
    // Checked after the pages are built as well, so neither the count nor a page may repeat the
    // two calls.
    EXPECT_EQ(clockCalls, 1);
    EXPECT_EQ(reportHandler, 1);
}

// A generator over a copy of the layout builds the counted pages, print time and page count
// included, without counting them itself; a copy of another layout is refused.
TEST_F(GeneratorTest, ACopyBuildsTheCountedPagesAndAnotherLayoutIsRefused)
{
    addRows("A", "x", 100);
    addRows("B", "y", 40);
    report.pageFooter()
        ->addSystemText("when", report::SystemText::Kind::PrintDateTime, QRectF(0, 0, 40, 4))
        ->setDisplayFormat("dd/mm/yyyy hh:nn");
    Generator counted(report);
    ASSERT_TRUE(counted.prepare());
    ASSERT_GT(counted.pageCount(), 2);
    const std::vector<Page> pages = allPages(counted);

    // A new fixture has only the base layout, so the rows and the added time field must be
    // repeated for it to match the counted report.
    ReportFixture copy;
    copy.data = data;
    copy.report.pageFooter()
        ->addSystemText("when", report::SystemText::Kind::PrintDateTime, QRectF(0, 0, 40, 4))
        ->setDisplayFormat("dd/mm/yyyy hh:nn");
    // This clock reads 2030, so equal pages prove that the print time came from the counted
    // generator.
    copy.report.setClock([] { return QDateTime(QDate(2030, 1, 1), QTime(0, 0)); });
    Generator fromCopy(copy.report, counted);
    EXPECT_EQ(fromCopy.pageCount(), counted.pageCount());
    // Goes from the last page to the first, so no page can rely on the one before it having been
    // built.
    for (int index = counted.pageCount() - 1; index >= 0; --index)
        EXPECT_TRUE(fromCopy.page(index) == pages[size_t(index)]) << "page " << index;
    EXPECT_THROW(fromCopy.prepare(), std::logic_error);

    ReportFixture other;
    other.data = data;
    EXPECT_THROW(Generator(other.report, counted), std::logic_error) << "a footer component short";
    // It was not prepared, so it has no count to hand over.
    Generator uncounted(report);
    EXPECT_THROW(Generator(copy.report, uncounted), std::logic_error);
}

// Rows that read otherwise once counted, as a race between the count and the arriving rows
// would make them: the page built fails, saying where and in what it parted from the count.
TEST_F(GeneratorTest, APageBuiltUnlikeItsCountFailsNamingWhatDiffers)
{
    // Reads like the plain memory source until changed is set, and from then on adds one to QTY,
    // field 2, at each reading.
    struct ChangingData : report::MemoryDataSource
    {
        using MemoryDataSource::MemoryDataSource;
        QVariant value(int field) const override
        {
            const QVariant value = MemoryDataSource::value(field);
            return changed && field == 2 ? QVariant(value.toInt() + 1) : value;
        }
        bool changed = false;
    };
    ChangingData changing(QStringList{"GRP", "SUB", "QTY", "NOTE"});
    for (int i = 0; i < 120; ++i)
        changing.addRow({"A", "x", 1, QString()});
    report.setDataSource(&changing);
    Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    ASSERT_GT(generator.pageCount(), 1);
    // Set after the count, so the page reads 2 where the count read 1 and its sums part from the
    // recorded ones.
    changing.changed = true;
    try {
        // Asks for the first page alone: the difference has to be noticed when that page is built,
        // not at the end of the document.
        generator.forEachPage(0, 0, [](const Page&) {});
        FAIL() << "the page was built";
    } catch (const std::logic_error& error) {
        const QString message = QString::fromUtf8(error.what());
        // The message counts pages from 1, so index 0 is named as page 1, and it gives the
        // differing sum in millionths.
        EXPECT_TRUE(message.contains("divergiram da contagem de páginas na página 1")) << error.what();
        EXPECT_TRUE(message.contains("soma 0 em milionésimos")) << error.what();
    }
}

TEST_F(GeneratorTest, ProgressCanCancelTheCount)
{
    addRows("A", "x", 500);
    Generator generator(report);
    // The callback answers whether to go on. False from the third page stops the count and leaves
    // the generator unprepared, but it can be prepared again.
    EXPECT_FALSE(generator.prepare([](int pages) { return pages < 3; }));
    EXPECT_FALSE(generator.isPrepared());
    EXPECT_TRUE(generator.prepare());
    // 500 lines and four group bands make 504 before the summary; at 52 a page that takes ten
    // pages.
    EXPECT_EQ(generator.pageCount(), 10);
}

TEST_F(GeneratorTest, UnknownFieldAndPageOutsideTheDocumentThrow)
{
    addRows("A", "x", 1);
    Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    // One row fits on a single page, so index 1 is just past the end.
    EXPECT_THROW(generator.page(1), std::out_of_range);
    report.detail()->addDataText("bad", "MISSING", QRectF(0, 0, 10, 4));
    // The field name is looked up when the report is prepared, so adding the component goes
    // through and this call throws.
    EXPECT_THROW(generator.prepare(), std::invalid_argument);
}

TEST_F(GeneratorTest, HeadersFillingThePageFailInsteadOfLooping)
{
    addRows("A", "x", 1);
    // With the top margin added, a header of 280 mm ends beyond the body's end at 282 mm, so no
    // band could fit on this page or on a next one.
    report.pageHeader()->setHeight(280);
    Generator generator(report);
    EXPECT_THROW(generator.prepare(), std::runtime_error);
}

TEST_F(GeneratorTest, HandlerFailureReachesTheCaller)
{
    addRows("A", "x", 1);
    // Thrown while the pages are counted; it has to pass out of prepare() instead of ending in a
    // shortened document.
    report.detail()->setBeforePrint([] { throw std::runtime_error("falhou"); });
    Generator generator(report);
    EXPECT_THROW(generator.prepare(), std::runtime_error);
}

} // namespace
