#pragma once

#include <QRectF>

class QPaintDevice;
class QPainter;

namespace report {

class Page;

// Draws a page on any painter (screen, printer, PDF) with its top left corner at the
// painter's origin, at the given scale in device pixels per millimetre.
class PagePainter {
public:
    static void paint(QPainter& painter, const Page& page, double pixelsPerMm);
    // Where characters [start, start + length) of a text primitive are drawn on device at that
    // scale, from the page's top left corner, as tall as the text's line.
    static QRectF textRange(const QPaintDevice& device, const Page& page, int primitive, int start, int length,
                            double pixelsPerMm);
};

} // namespace report
