/*
 * Draws one edge of the component's box as a line, or without a page only tells how far down the
 * box reaches.
 */
#include "line.h"

#include "page.h"

namespace report {

Line::Line(Band* band, const QString& name, const QRectF& rectMm, Position position)
    : Component(band, name, rectMm)
    , m_position(position)
{}

double Line::place(const RenderContext&, Page* page, const QPointF& origin) const
{
    if (page) {
        const QRectF box = rect().translated(origin);
        switch (m_position) {
        case Position::Top:
            page->addLine(box.topLeft(), box.topRight(), styleIndex());
            break;
        case Position::Bottom:
            page->addLine(box.bottomLeft(), box.bottomRight(), styleIndex());
            break;
        case Position::Left:
            page->addLine(box.topLeft(), box.bottomLeft(), styleIndex());
            break;
        case Position::Right:
            page->addLine(box.topRight(), box.bottomRight(), styleIndex());
            break;
        }
    }
    // The whole box counts, even for a line along its top: a box at y 2, 5 high, gives 7.
    return rect().bottom();
}

} // namespace report
