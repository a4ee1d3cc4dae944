/*
 * Adds the shape's rectangle, moved by the given origin, to the page, or only measures when there
 * is none.
 */
#include "shape.h"

#include "page.h"

namespace report {

Shape::Shape(Band* band, const QString& name, const QRectF& rectMm)
    : Component(band, name, rectMm)
{}

double Shape::place(const RenderContext&, Page* page, const QPointF& origin) const
{
    if (page)
        page->addRect(rect().translated(origin), styleIndex());
    return rect().bottom();
}

} // namespace report
