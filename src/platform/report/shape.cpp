#include "shape.h"

#include "page.h"

namespace report {

Shape::Shape(Band* band, const QString& name, const QRectF& rectMm)
    : Component(band, name, rectMm)
{
}

double Shape::place(const RenderContext&, Page* page, double top) const
{
    if (page)
        page->addRect(rect().translated(0.0, top), styleIndex());
    return rect().bottom();
}

} // namespace report
