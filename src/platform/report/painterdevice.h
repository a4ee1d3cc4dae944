#pragma once

#include "pagedevice.h"

#include <QFont>
#include <QFontMetricsF>

#include <map>

class QPaintDevice;
class QPainter;

namespace report {

// Draws pages on any painter (screen, printer) with their top left corner at the painter's
// origin, at the given scale in device pixels per millimetre.
class PainterDevice : public PageDevice
{
public:
    PainterDevice(QPainter& painter, double pixelsPerMm);

    // Draws `page` through renderPage().
    void paint(const Page& page);

    // Where characters [start, start + length) of a text primitive are drawn on `device` at
    // that scale, from the page's top left corner, as tall as the text's line.
    static QRectF textRange(const QPaintDevice& device, const Page& page, int primitive, int start,
                            int length, double pixelsPerMm);

    void beginPage(const QSizeF& sizeMm, const StyleTable& styles) override;
    void endPage() override;
    FontExtent setTextStyle(int style) override;
    double textWidth(const QString& text) override;
    void drawText(const QString& text, const detail::TextPlacement& placement) override;
    void drawLine(const QPointF& from, const QPointF& to, int style) override;
    void drawRect(const QRectF& rect, int style) override;
    void drawImage(const QRectF& rect, const QImage& image) override;

private:
    // A style's font at the page's zoom.
    struct ZoomedFont
    {
        QFont font;
        QFontMetricsF metrics;
        FontExtent extent;
    };

    QRectF scaled(const QRectF& rect) const;

    QPainter& m_painter;
    double m_pixelsPerMm;
    double m_fontScale = 1.0;
    const StyleTable* m_styles = nullptr;
    std::map<int, ZoomedFont> m_fonts;
    const ZoomedFont* m_font = nullptr;
    int m_textStyle = -1;
};

} // namespace report
