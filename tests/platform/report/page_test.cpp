/*
 * Compares report pages primitive by primitive and checks that printed texts lead back to the
 * component that placed them. Each comparison case draws a page over a style table of its own and
 * expects the index of the first primitive that differs from a fixed page, or -1 when none does.
 * The last test prepares a report from the shared fixture and maps the texts of its first page to
 * object names.
 */
#include "reportfixture.h"

#include "platform/report/component.h"
#include "platform/report/page.h"
#include "platform/report/styletable.h"
#include "platform/report/textmetrics.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <map>
#include <memory>

namespace {

// Two pages over style tables of their own, as two copies of a layout have them.
struct PagePair
{
    // Both tables receive the same two styles in the same order, since fill() refers to them by
    // index: 0 for the plain font, 1 for the bold one.
    PagePair()
        : mineStyles(std::make_shared<report::StyleTable>())
        , theirStyles(std::make_shared<report::StyleTable>())
    {
        report::Style plain;
        plain.font = report::TextMetrics::font("Arial", 8);
        report::Style bold = plain;
        bold.font = report::TextMetrics::font("Arial", 8, true);
        mineStyles->add(plain);
        mineStyles->add(bold);
        theirStyles->add(plain);
        theirStyles->add(bold);
    }

    std::shared_ptr<report::StyleTable> mineStyles;
    std::shared_ptr<report::StyleTable> theirStyles;
};

// The order of the four primitives gives the expected indexes: 0 the image, 1 "Nota 1", 2 the
// line, 3 "Total". Each call makes its own image, so equal pages hold separate images with the
// same pixels.
void fill(report::Page& page)
{
    QImage logo(4, 4, QImage::Format_ARGB32);
    logo.fill(Qt::blue);
    page.addImage(QRectF(0, 0, 10, 5), logo);
    page.addText(QRectF(10, 10, 40, 4), 0, "Nota 1");
    page.addLine(QPointF(10, 15), QPointF(200, 15), 0);
    page.addText(QRectF(10, 20, 40, 4), 1, "Total");
}

struct DifferenceCase
{
    const char* name;
    std::function<void(report::Page&, PagePair&)> change;
    // Where one page ends early, this is the length of the shorter one: 2 for lineMissing, 4 for
    // oneMore.
    int expected;
};

class PageFirstDifference : public testing::TestWithParam<DifferenceCase>
{};

TEST_P(PageFirstDifference, FindsThePrimitiveThatDrawsDifferently)
{
    PagePair pair;
    report::Page mine(QSizeF(297, 210), pair.mineStyles);
    fill(mine);
    report::Page theirs(QSizeF(297, 210), pair.theirStyles);
    // Runs after the page has taken its style table, so a case that wants other styles has to
    // change that table in place.
    GetParam().change(theirs, pair);
    EXPECT_EQ(mine.firstDifference(theirs), GetParam().expected);
}

const DifferenceCase kDifferenceCases[] = {
    {"same", [](report::Page& page, PagePair&) { fill(page); }, -1},
    {"textMoved",
     [](report::Page& page, PagePair&) {
         QImage logo(4, 4, QImage::Format_ARGB32);
         logo.fill(Qt::blue);
         page.addImage(QRectF(0, 0, 10, 5), logo);
         page.addText(QRectF(10.5, 10, 40, 4), 0, "Nota 1");
     },
     1},
    {"otherText",
     [](report::Page& page, PagePair&) {
         QImage logo(4, 4, QImage::Format_ARGB32);
         logo.fill(Qt::blue);
         page.addImage(QRectF(0, 0, 10, 5), logo);
         page.addText(QRectF(10, 10, 40, 4), 0, "Nota 2");
     },
     1},
    {"otherImage",
     [](report::Page& page, PagePair&) {
         QImage logo(4, 4, QImage::Format_ARGB32);
         logo.fill(Qt::red);
         page.addImage(QRectF(0, 0, 10, 5), logo);
     },
     0},
    // The same style index standing for another font in the other page's table.
    {"styleOfAnotherValue",
     [](report::Page& page, PagePair& pair) {
         // fill() first uses style 1 at "Total", so the larger font shows at index 3. Style 0 is
         // added back unchanged, which keeps primitives 1 and 2 equal.
         report::Style larger;
         larger.font = report::TextMetrics::font("Arial", 9, true);
         *pair.theirStyles = report::StyleTable();
         pair.theirStyles->add(pair.mineStyles->at(0));
         pair.theirStyles->add(larger);
         fill(page);
     },
     3},
    {"lineMissing",
     [](report::Page& page, PagePair&) {
         QImage logo(4, 4, QImage::Format_ARGB32);
         logo.fill(Qt::blue);
         page.addImage(QRectF(0, 0, 10, 5), logo);
         page.addText(QRectF(10, 10, 40, 4), 0, "Nota 1");
     },
     2},
    {"oneMore",
     [](report::Page& page, PagePair&) {
         fill(page);
         page.addText(QRectF(10, 30, 40, 4), 0, "Extra");
     },
     4},
};

// The case name becomes part of the test name, so it has to be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(, PageFirstDifference, testing::ValuesIn(kDifferenceCases),
                         [](const testing::TestParamInfo<DifferenceCase>& info) { return info.param.name; });

struct ReportPages : testing::Test, ReportFixture
{};

TEST_F(ReportPages, EveryPrimitiveNamesTheComponentThatPlacedIt)
{
    addRows("A", "x", 2, 3);
    report::Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    const report::Page page = generator.page(0);
    // Keyed by the text itself: one printed twice keeps the source of its last primitive, and one
    // not printed reads as an empty name, which fails the checks below.
    std::map<QString, QString> sourceOf;
    for (const report::Primitive& primitive : page.primitives()) {
        if (primitive.kind != report::Primitive::Kind::Text)
            continue;
        ASSERT_NE(primitive.source, nullptr) << page.text(primitive).toStdString();
        sourceOf[page.text(primitive)] = primitive.source->objectName();
    }
    EXPECT_EQ(sourceOf["Título"], "title");
    EXPECT_EQ(sourceOf["Grupo:"], "outerCaption");
    EXPECT_EQ(sourceOf["Total geral"], "grandCaption");
    EXPECT_EQ(sourceOf["6"], "grandSum");
    EXPECT_EQ(sourceOf["Página 1 de 1"], "pages");
}

} // namespace
