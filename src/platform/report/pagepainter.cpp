#include "pagepainter.h"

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

} // namespace

void PagePainter::paint(QPainter& painter, const Page& page, double pixelsPerMm)
{
    TextMetrics::installFontSubstitutes();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Point sizes are taken at the device's resolution; scale them to the page's zoom.
    const double devicePixelsPerMm = painter.device()->logicalDpiY() / 25.4;
    const double fontScale = pixelsPerMm / devicePixelsPerMm;
    // Texts are placed by their baseline: drawing into a rectangle would lay out every string.
    struct ZoomedFont {
        QFont font;
        QFontMetricsF metrics;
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
                QFont zoomed = style.font;
                zoomed.setPointSizeF(style.font.pointSizeF() * fontScale);
                font = fonts.emplace(primitive.style, ZoomedFont{zoomed, QFontMetricsF(zoomed, painter.device())}).first;
            }
            if (currentFont != primitive.style) {
                painter.setFont(font->second.font);
                currentFont = primitive.style;
            }
            const QString& text = page.text(primitive);
            double x = rect.left();
            if (style.alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
                const double width = font->second.metrics.horizontalAdvance(text);
                x = (style.alignment & Qt::AlignRight) ? rect.right() - width : rect.center().x() - width / 2;
            }
            painter.setPen(style.color);
            painter.drawText(QPointF(x, rect.top() + font->second.metrics.ascent()), text);
            break;
        }
        case Primitive::Kind::Line:
            painter.setPen(QPen(style.color, style.penWidthPt * kMmPerPoint * pixelsPerMm));
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        case Primitive::Kind::Rect:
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

} // namespace report
