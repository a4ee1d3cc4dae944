/*
 * Checks which calls a report page makes on a drawing device and where each text lands. A test
 * fills a Page with primitives whose styles sit in a shared StyleTable, passes it to renderPage
 * with a RecordingDevice, then inspects what the device stored. Calls are kept as strings in one
 * list, so their order is checked along with their content, while text placements are kept apart
 * with full precision. The font figures are fixed by the device, so expected positions can be
 * worked out by hand and depend on no installed font.
 */
#include "platform/report/detail/textplacement.h"
#include "platform/report/page.h"
#include "platform/report/pagedevice.h"
#include "platform/report/styletable.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace {

using report::Page;
using report::PageDevice;

// A device whose font is 1 mm wide per character, 3 mm above and 1 mm below the baseline;
// it records what it is asked to draw.
class RecordingDevice : public PageDevice
{
public:
    void beginPage(const QSizeF& sizeMm, const report::StyleTable&) override
    {
        calls.push_back("begin " + size(sizeMm));
    }
    void endPage() override { calls.push_back("end"); }
    FontExtent setTextStyle(int style) override
    {
        // Logged so that a test can see when the text style is set, not only which texts are
        // drawn.
        calls.push_back("style " + std::to_string(style));
        return {3.0, 1.0, 1.0};
    }
    double textWidth(const QString& text) override
    {
        // Counting here lets a test tell a text that was measured from one that was placed without
        // asking its width.
        ++measured;
        return text.size();
    }
    void drawText(const QString& text, const report::detail::TextPlacement& placement) override
    {
        calls.push_back("text " + text.toStdString());
        // The placement stays out of the call string because its scale and coordinates can be
        // fractional and are compared with a tolerance.
        placements.push_back(placement);
    }
    void drawLine(const QPointF& from, const QPointF& to, int style) override
    {
        calls.push_back("line " + std::to_string(style) + " " + point(from) + " " + point(to));
    }
    void drawRect(const QRectF& rect, int style) override
    {
        calls.push_back("rect " + std::to_string(style) + " " + point(rect.topLeft()) + " "
                        + size(rect.size()));
    }
    void drawImage(const QRectF& rect, const QImage& image) override
    {
        calls.push_back("image " + point(rect.topLeft()) + " " + std::to_string(image.width()));
    }

    std::vector<std::string> calls;
    std::vector<report::detail::TextPlacement> placements;
    int measured = 0;

private:
    // Coordinates are cut to whole millimetres, so 10.9 would read as 10; call strings tell
    // positions apart only when the test uses whole numbers.
    static std::string point(const QPointF& p)
    {
        return std::to_string(int(p.x())) + "," + std::to_string(int(p.y()));
    }
    static std::string size(const QSizeF& s)
    {
        return std::to_string(int(s.width())) + "x" + std::to_string(int(s.height()));
    }
};

class RenderPageTest : public testing::Test
{
protected:
    // Returns the index under which the style was added. The first style in a fresh fixture gets 0
    // and the next different one 1, which the expected call strings rely on.
    int style(int alignment)
    {
        report::Style style;
        style.alignment = alignment;
        return m_styles->add(style);
    }
    // The page receives the same shared table that style() adds to, so a test may create the page
    // first and register its styles afterwards.
    Page page() const { return Page(QSizeF(210, 297), m_styles); }

    std::shared_ptr<report::StyleTable> m_styles = std::make_shared<report::StyleTable>();
};

TEST_F(RenderPageTest, EveryPrimitiveReachesTheDeviceInPageOrder)
{
    Page only = page();
    const int left = style(Qt::AlignLeft);
    const int right = style(Qt::AlignRight);
    only.addRect(QRectF(1, 2, 30, 40), right);
    only.addText(QRectF(10, 20, 50, 5), left, "um");
    only.addLine(QPointF(5, 6), QPointF(70, 6), left);
    only.addText(QRectF(10, 30, 50, 5), left, "dois");
    only.addImage(QRectF(8, 9, 10, 10), QImage(4, 4, QImage::Format_RGB32));
    only.addText(QRectF(10, 40, 50, 5), right, "três");
    RecordingDevice device;
    report::renderPage(only, device);
    // "style 0" appears once although two texts use it: the line and the image between "um" and
    // "dois" do not cause the text style to be set again. The rectangle's style 1 goes along with
    // its own call, so "style 1" is still announced before "três".
    const std::vector<std::string> expected = {
        "begin 210x297", "rect 1 1,2 30x40", "style 0", "text um",   "line 0 5,6 70,6",
        "text dois",     "image 8,9 4",      "style 1", "text três", "end"};
    EXPECT_EQ(device.calls, expected);
}

// Where every device is told to draw a text, for a font 1 mm a character: alignment in the
// box, narrowing of a text a little too wide, clipping of one far too wide.
TEST_F(RenderPageTest, TextsArePlacedByTheirStyleForEveryDevice)
{
    struct Case
    {
        int alignment;
        QString text;
        double x;
        double baseline;
        double scale;
        bool clipped;
    };
    const QRectF box(20, 10, 10, 6);
    // The box spans x 20 to 30 and y 10 to 16. Four characters are 4 mm wide, so right alignment
    // starts at 30 - 4 = 26 and centring at 20 + 6 / 2 = 23. Baselines are 10 + 3 = 13 at the top,
    // 16 - 1 = 15 at the bottom and 10 + 1 + 3 = 14 in the middle. Twelve characters shrink by 10
    // / 12 to fit exactly. Twenty would need 0.5, but narrowing stops at 0.6, leaving 12 mm: the
    // text is clipped and, when right-aligned, starts at 30 - 12 = 18.
    const Case cases[] = {
        {Qt::AlignLeft | Qt::AlignTop, "abcd", 20, 13, 1, false},
        {Qt::AlignRight | Qt::AlignTop, "abcd", 26, 13, 1, false},
        {Qt::AlignHCenter | Qt::AlignVCenter, "abcd", 23, 14, 1, false},
        {Qt::AlignLeft | Qt::AlignBottom, "abcd", 20, 15, 1, false},
        {Qt::AlignRight, "abcdefghijkl", 20, 13, 10.0 / 12, false},
        {Qt::AlignLeft, "abcdefghijklmnopqrst", 20, 13, 0.6, true},
        {Qt::AlignRight, "abcdefghijklmnopqrst", 18, 13, 0.6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " alignment " + std::to_string(c.alignment));
        Page only = page();
        only.addText(box, style(c.alignment), c.text);
        RecordingDevice device;
        report::renderPage(only, device);
        // An assertion that ends the test is needed here, since front() on an empty vector is
        // undefined.
        ASSERT_EQ(device.placements.size(), 1u);
        const report::detail::TextPlacement& placement = device.placements.front();
        EXPECT_NEAR(placement.x, c.x, 1e-9);
        EXPECT_NEAR(placement.baseline, c.baseline, 1e-9);
        EXPECT_NEAR(placement.scale, c.scale, 1e-9);
        EXPECT_EQ(placement.overflows, c.clipped);
        // The clip rectangle is compared only for overflowing texts, where it has to be the whole
        // box.
        if (c.clipped) {
            EXPECT_EQ(placement.clip, QRectF(20, 10, 10, 6));
        }
    }
}

// Only a left-aligned text that cannot reach its box's right edge goes unmeasured.
TEST_F(RenderPageTest, ShortLeftAlignedTextsAreNotMeasured)
{
    Page only = page();
    only.addText(QRectF(0, 0, 10, 5), style(Qt::AlignLeft), "curto");
    only.addText(QRectF(0, 5, 10, 5), style(Qt::AlignLeft), "bem mais longo");
    only.addText(QRectF(0, 10, 10, 5), style(Qt::AlignRight), "curto");
    RecordingDevice device;
    report::renderPage(only, device);
    // The first text has 5 characters for a 10 mm box and is skipped. The second has 14 and may
    // need narrowing, and the third needs its width to find its left edge, so two measurements
    // remain.
    EXPECT_EQ(device.measured, 2);
}

} // namespace
