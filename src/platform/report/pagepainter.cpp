/*
 * Draws a page's primitives with QPainter and finds where a run of a text's characters lands. Both
 * paths scale the millimetre rectangles to device pixels, size fonts with zoomedFont() and place
 * texts through TextPlacement::of(), so a range lines up with the painted text only while the two
 * keep the same steps. Painting builds one font with its metrics per style and reuses it for the
 * rest of the page.
 */
#include "pagepainter.h"

#include "detail/textplacement.h"
#include "page.h"
#include "textmetrics.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <map>

namespace report {

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

QRectF scaled(const QRectF& rect, double factor)
{
    return QRectF(rect.x() * factor, rect.y() * factor, rect.width() * factor, rect.height() * factor);
}

// A style's font at the page's zoom: point sizes are taken at the device's resolution.
QFont zoomedFont(const QFont& font, const QPaintDevice& device, double pixelsPerMm)
{
    // At 96 dpi the device has about 3.78 pixels per mm; painting at 7.56 turns a 10 pt font into
    // a 20 pt one, so texts grow in step with the rectangles.
    const double devicePixelsPerMm = device.logicalDpiY() / 25.4;
    QFont zoomed = font;
    zoomed.setPointSizeF(font.pointSizeF() * pixelsPerMm / devicePixelsPerMm);
    return zoomed;
}

} // namespace

void PagePainter::paint(QPainter& painter, const Page& page, double pixelsPerMm)
{
    TextMetrics::installFontSubstitutes();
    // The restore() at the end gives the caller back its own pen, brush, font and render hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Texts are placed by their baseline: drawing into a rectangle would lay out every string.
    struct ZoomedFont {
        QFont font;
        QFontMetricsF metrics;
        double maxWidth;
    };
    std::map<int, ZoomedFont> fonts;
    int currentFont = -1;
    for (const Primitive& primitive : page.primitives()) {
        const Style& style = page.style(primitive);
        const QRectF rect = scaled(primitive.rect, pixelsPerMm);
        switch (primitive.kind) {
        case Primitive::Kind::Text: {
            auto font = fonts.find(primitive.style);
            if (font == fonts.end()) {
                const QFont zoomed = zoomedFont(style.font, *painter.device(), pixelsPerMm);
                const QFontMetricsF metrics(zoomed, painter.device());
                font = fonts.emplace(primitive.style, ZoomedFont{zoomed, metrics, metrics.maxWidth()}).first;
            }
            if (currentFont != primitive.style) {
                painter.setFont(font->second.font);
                currentFont = primitive.style;
            }
            const QString& text = page.text(primitive);
            const QFontMetricsF& metrics = font->second.metrics;
            // Measuring costs a text layout: only texts that may overflow or are not left
            // aligned are measured.
            const bool mayOverflow = text.size() * font->second.maxWidth > rect.width();
            const double width = mayOverflow || (style.alignment & (Qt::AlignRight | Qt::AlignHCenter))
                                     ? metrics.horizontalAdvance(text)
                                     : 0.0;
            const auto placement =
                detail::TextPlacement::of(rect, style.alignment, width, metrics.ascent(), metrics.descent());
            painter.setPen(style.color);
            if (placement.scale != 1.0) {
                // The clip is set before translate() and scale() because it is in the page's
                // coordinates; after them it would be moved and squeezed as well. Only x is
                // scaled, so a narrowed text keeps its height and baseline.
                painter.save();
                if (placement.overflows)
                    painter.setClipRect(placement.clip, Qt::IntersectClip);
                painter.translate(placement.x, placement.baseline);
                painter.scale(placement.scale, 1.0);
                painter.drawText(QPointF(), text);
                // Drops the clip and the transform before the next primitive. The font was set
                // before the inner save(), so currentFont still tells the truth.
                painter.restore();
            } else {
                painter.drawText(QPointF(placement.x, placement.baseline), text);
            }
            break;
        }
        case Primitive::Kind::Line:
            // Pen widths are in points: 1 pt at 4 pixels per mm gives about 1.41 pixels.
            painter.setPen(QPen(style.color, style.penWidthPt * kMmPerPoint * pixelsPerMm));
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        case Primitive::Kind::Rect:
            // A QPen of width 0 still draws a one-pixel line, so a rectangle without a border
            // needs Qt::NoPen.
            painter.setPen(style.penWidthPt > 0 && style.color.isValid()
                               ? QPen(style.color, style.penWidthPt * kMmPerPoint * pixelsPerMm)
                               : QPen(Qt::NoPen));
            painter.setBrush(style.fill.isValid() ? QBrush(style.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(rect);
            break;
        case Primitive::Kind::Image:
            painter.drawImage(rect, page.image(primitive));
            break;
        }
    }
    painter.restore();
}

QRectF PagePainter::textRange(const QPaintDevice& device, const Page& page, int primitive, int start, int length,
                              double pixelsPerMm)
{
    TextMetrics::installFontSubstitutes();
    // at() throws std::out_of_range for a bad index, a negative one included, since the cast makes
    // it huge.
    const Primitive& text = page.primitives().at(size_t(primitive));
    const Style& style = page.style(text);
    const QFontMetricsF metrics(zoomedFont(style.font, device, pixelsPerMm), &device);
    const QString& whole = page.text(text);
    const auto placement = detail::TextPlacement::of(scaled(text.rect, pixelsPerMm), style.alignment,
                                                     metrics.horizontalAdvance(whole), metrics.ascent(),
                                                     metrics.descent());
    // Advances are measured at full width and then narrowed: with placement.x 10, 40 pixels of
    // text before start and scale 0.5, the range begins at 30.
    const double left = placement.x + metrics.horizontalAdvance(whole.left(start)) * placement.scale;
    const double width = metrics.horizontalAdvance(whole.mid(start, length)) * placement.scale;
    QRectF range(left, placement.baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent());
    // An overflowing text is cut when painted, so its range is cut to the same clip and may come
    // out empty.
    return placement.overflows ? range.intersected(placement.clip) : range;
}

} // namespace report
