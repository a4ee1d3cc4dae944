/*
 * Draws page primitives with a QPainter, turning millimetres into device pixels at one fixed
 * scale. paint() goes through renderPage(), which works with the overrides here; they rely on
 * beginPage() coming first, setTextStyle() before a text is measured or drawn, and endPage() last.
 * Zoomed fonts are made once per style and kept while the same style table is in use. textRange()
 * needs no painter: it repeats the font scaling and text placement, so its result matches the
 * drawn text.
 */
#include "painterdevice.h"

#include "detail/textplacement.h"
#include "page.h"
#include "styletable.h"
#include "textmetrics.h"

#include <QPaintDevice>
#include <QPainter>

namespace report {

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

// Point sizes are taken at the device's resolution; this scales them to the page's zoom.
double fontScale(const QPaintDevice& device, double pixelsPerMm)
{
    // At 96 dpi a device has 96 / 25.4 = 3.78 pixels per millimetre; a zoom of 7.56 gives 2, so a
    // 10 pt font is set at 20 pt.
    return pixelsPerMm / (device.logicalDpiY() / 25.4);
}

} // namespace

PainterDevice::PainterDevice(QPainter& painter, double pixelsPerMm)
    : m_painter(painter)
    , m_pixelsPerMm(pixelsPerMm)
{
    TextMetrics::installFontSubstitutes();
    // The painter must already be active, as device() is null otherwise.
    m_fontScale = fontScale(*painter.device(), pixelsPerMm);
}

QRectF PainterDevice::textRange(const QPaintDevice& device, const Page& page, int primitive, int start,
                                int length, double pixelsPerMm)
{
    TextMetrics::installFontSubstitutes();
    const Primitive& text = page.primitives().at(size_t(primitive));
    const Style& style = page.style(text);
    QFont zoomed = style.font;
    zoomed.setPointSizeF(zoomed.pointSizeF() * fontScale(device, pixelsPerMm));
    const QFontMetricsF metrics(zoomed, &device);
    const QString& whole = page.text(text);
    const double ascent = metrics.ascent() / pixelsPerMm;
    const double descent = metrics.descent() / pixelsPerMm;
    // Placement works in millimetres, so pixel metrics are divided by the zoom first.
    const auto placement = detail::TextPlacement::of(
        text.rect, style.alignment, metrics.horizontalAdvance(whole) / pixelsPerMm, ascent, descent);
    // The text before the range is measured whole and takes the placement's horizontal scale: with
    // 20 mm before it and a scale of 0.5, the range starts 10 mm right of placement.x.
    const double left = placement.x
                        + metrics.horizontalAdvance(whole.left(start)) / pixelsPerMm * placement.scale;
    const double width = metrics.horizontalAdvance(whole.mid(start, length)) / pixelsPerMm * placement.scale;
    QRectF range(left, placement.baseline - ascent, width, ascent + descent);
    if (placement.overflows)
        range = range.intersected(placement.clip);
    return QRectF(range.x() * pixelsPerMm, range.y() * pixelsPerMm, range.width() * pixelsPerMm,
                  range.height() * pixelsPerMm);
}

void PainterDevice::paint(const Page& page)
{
    renderPage(page, *this);
}

QRectF PainterDevice::scaled(const QRectF& rect) const
{
    return QRectF(rect.x() * m_pixelsPerMm, rect.y() * m_pixelsPerMm, rect.width() * m_pixelsPerMm,
                  rect.height() * m_pixelsPerMm);
}

void PainterDevice::beginPage(const QSizeF&, const StyleTable& styles)
{
    // Cached fonts are keyed by style index, which is only meaningful within one table.
    if (m_styles != &styles) {
        m_styles = &styles;
        m_fonts.clear();
    }
    // The old pointer may lead into the map just cleared, so each page has to set its text style
    // anew.
    m_font = nullptr;
    m_textStyle = -1;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
}

void PainterDevice::endPage()
{
    m_painter.restore();
}

PageDevice::FontExtent PainterDevice::setTextStyle(int style)
{
    auto font = m_fonts.find(style);
    if (font == m_fonts.end()) {
        QFont zoomed = m_styles->at(style).font;
        zoomed.setPointSizeF(zoomed.pointSizeF() * m_fontScale);
        const QFontMetricsF metrics(zoomed, m_painter.device());
        const FontExtent extent{metrics.ascent() / m_pixelsPerMm, metrics.descent() / m_pixelsPerMm,
                                metrics.maxWidth() / m_pixelsPerMm};
        // Map entries stay put when others are added, so m_font holds until the cache is cleared.
        font = m_fonts.emplace(style, ZoomedFont{zoomed, metrics, extent}).first;
    }
    m_font = &font->second;
    m_textStyle = style;
    m_painter.setFont(m_font->font);
    return m_font->extent;
}

double PainterDevice::textWidth(const QString& text)
{
    return m_font->metrics.horizontalAdvance(text) / m_pixelsPerMm;
}

void PainterDevice::drawText(const QString& text, const detail::TextPlacement& placement)
{
    // Texts are placed by their baseline: drawing into a rectangle would lay out every string.
    const QPointF at(placement.x * m_pixelsPerMm, placement.baseline * m_pixelsPerMm);
    m_painter.setPen(m_styles->at(m_textStyle).color);
    if (placement.scale == 1.0) {
        m_painter.drawText(at, text);
        return;
    }
    m_painter.save();
    // The clip is in page pixels, so it must be set before the origin moves to the baseline and x
    // is scaled.
    if (placement.overflows)
        m_painter.setClipRect(scaled(placement.clip), Qt::IntersectClip);
    m_painter.translate(at);
    m_painter.scale(placement.scale, 1.0);
    m_painter.drawText(QPointF(), text);
    m_painter.restore();
}

void PainterDevice::drawLine(const QPointF& from, const QPointF& to, int style)
{
    const Style& line = m_styles->at(style);
    // 1 pt at 10 pixels per millimetre is 3.53 pixels; width 0 gives Qt's cosmetic pen, one pixel
    // wide at any zoom.
    m_painter.setPen(QPen(line.color, line.penWidthPt * kMmPerPoint * m_pixelsPerMm));
    m_painter.drawLine(from * m_pixelsPerMm, to * m_pixelsPerMm);
}

void PainterDevice::drawRect(const QRectF& rect, int style)
{
    const Style& box = m_styles->at(style);
    // A zero-width pen would still draw a hairline in Qt, so a box without a border needs NoPen.
    m_painter.setPen(box.penWidthPt > 0 && box.color.isValid()
                         ? QPen(box.color, box.penWidthPt * kMmPerPoint * m_pixelsPerMm)
                         : QPen(Qt::NoPen));
    m_painter.setBrush(box.fill.isValid() ? QBrush(box.fill) : QBrush(Qt::NoBrush));
    m_painter.drawRect(scaled(rect));
}

void PainterDevice::drawImage(const QRectF& rect, const QImage& image)
{
    m_painter.drawImage(scaled(rect), image);
}

} // namespace report
