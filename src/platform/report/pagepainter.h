#pragma once

class QPainter;

namespace report {

class Page;

// Draws a page on any painter (screen, printer, PDF) with its top left corner at the
// painter's origin, at the given scale in device pixels per millimetre.
class PagePainter {
public:
    static void paint(QPainter& painter, const Page& page, double pixelsPerMm);
};

} // namespace report
