/*
 * Checks where drawing components land on a page, with a report of one data row whose summary band
 * holds the parts under test. A test adds parts to a band, build() prepares the report and returns
 * its first page, and the assertions pick a primitive by its kind. Parts are placed in millimetres
 * from their band's corner, so with margins of 8 mm at the left and 6 mm at the top a part at 0, 0
 * lands at 8, 6.
 */
#include "platform/report/band.h"
#include "platform/report/generator.h"
#include "platform/report/label.h"
#include "platform/report/memorydatasource.h"
#include "platform/report/picture.h"
#include "platform/report/report.h"
#include "platform/report/shape.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using report::Primitive;

// One landscape page whose summary band holds one of each drawing component.
class ComponentsTest : public testing::Test
{
protected:
    ComponentsTest()
        : data(QStringList{"V"})
    {
        data.addRow({1});
        report.setDataSource(&data);
        report.pageSetup().orientation = report::PageSetup::Orientation::Landscape;
        report.pageSetup().marginsMm = QMarginsF(8, 6, 6, 6);
        report.summary()->setHeight(20);
    }

    // Returns a reference into the page, so the page must outlive the result. It takes the first
    // primitive of the kind; a second one would go unnoticed.
    const Primitive& only(const report::Page& page, Primitive::Kind kind)
    {
        const auto found = std::find_if(page.primitives().begin(), page.primitives().end(),
                                        [kind](const Primitive& p) { return p.kind == kind; });
        EXPECT_NE(found, page.primitives().end());
        return *found;
    }

    // Makes a new generator at each call, so the page shows the report as it stands at that
    // moment.
    report::Page build()
    {
        report::Generator generator(report);
        EXPECT_TRUE(generator.prepare());
        return generator.page(0);
    }

    // Declared before the report, which is given its address, and so destroyed after it.
    report::MemoryDataSource data;
    report::Report report;
};

TEST_F(ComponentsTest, LinesBoxesAndImagesLandInPageCoordinates)
{
    report.summary()->addLine("rule", QRectF(0, 2, 100, 3), report::Line::Position::Bottom)->setWeight(0.75);
    auto* box = report.summary()->addShape("box", QRectF(50, 1, 14.5, 5.8));
    box->setFill(Qt::lightGray);
    box->setOutline(Qt::lightGray);
    QImage logo(40, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    report.summary()->addPicture("stretched", QRectF(0.5, 0, 42.9, 14.8))->setImage(logo);
    const report::Page page = build();
    EXPECT_EQ(page.sizeMm(), QSizeF(297, 210));
    const Primitive& line = only(page, Primitive::Kind::Line);
    // The box spans 2 to 5 mm in the band and the rule lies on its bottom edge: y is 6 + 5 = 11,
    // and x runs from 8 to 8 + 100 = 108.
    EXPECT_EQ(line.rect, QRectF(QPointF(8, 6 + 5), QPointF(108, 6 + 5)));
    EXPECT_DOUBLE_EQ(page.style(line).penWidthPt, 0.75);
    const Primitive& rect = only(page, Primitive::Kind::Rect);
    EXPECT_EQ(rect.rect, QRectF(58, 7, 14.5, 5.8));
    EXPECT_EQ(page.style(rect).fill, QColor(Qt::lightGray));
    const Primitive& image = only(page, Primitive::Kind::Image);
    EXPECT_EQ(image.rect, QRectF(8.5, 6, 42.9, 14.8));
    EXPECT_EQ(page.image(image), logo);
}

TEST_F(ComponentsTest, ImageKeepingProportionsIsCentredInItsBox)
{
    QImage square(10, 10, QImage::Format_RGB32);
    square.fill(Qt::blue);
    auto* picture = report.summary()->addPicture("square", QRectF(0, 0, 40, 10));
    picture->setImage(square);
    picture->setKeepProportions(true);
    // The square fits the 40 by 10 box at 10 by 10 mm and leaves 30 mm over, 15 on each side, so
    // its left edge is at 23.
    EXPECT_EQ(only(build(), Primitive::Kind::Image).rect, QRectF(8 + 15, 6, 10, 10));
}

TEST_F(ComponentsTest, MissingImageDrawsNothing)
{
    report.summary()->addPicture("empty", QRectF(0, 0, 40, 10));
    EXPECT_TRUE(build().primitives().empty());
}

TEST_F(ComponentsTest, HiddenComponentsAndBandsDrawNothing)
{
    report.summary()->addLabel("hidden", "x", QRectF(0, 0, 10, 4))->setVisible(false);
    report.pageHeader()->setHeight(5);
    report.pageHeader()->addLabel("header", "cabeçalho", QRectF(0, 0, 10, 4));
    report.pageHeader()->setVisible(false);
    report.summary()->addLabel("shown", "y", QRectF(0, 0, 10, 4));
    const report::Page page = build();
    EXPECT_EQ(page.texts(), QStringList({"y"}));
    // The hidden header takes no space either; its 5 mm would have pushed the text down to 11.
    EXPECT_EQ(only(page, Primitive::Kind::Text).rect.top(), 6.0);
}

} // namespace
