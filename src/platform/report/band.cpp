/*
 * Builds a band's components and places them on a page. The add functions share one template that
 * creates the component and appends it to m_components, and place() walks that list in the order
 * of adding. Running the before-print handler is a separate call: place() does not trigger it.
 */
#include "band.h"

#include "datatext.h"
#include "label.h"
#include "page.h"
#include "picture.h"
#include "shape.h"
#include "sumtext.h"
#include "systemtext.h"

#include <algorithm>

namespace report {

Band::Band(Kind kind, const QString& name, QObject* parent)
    : QObject(parent)
    , m_kind(kind)
{
    setObjectName(name);
}

void Band::runBeforePrint() const
{
    if (m_beforePrint)
        m_beforePrint();
}

template <typename T, typename... Args>
T* Band::add(Args&&... args)
{
    // The component takes the band as its QObject parent and is deleted with it; m_components only
    // refers to it.
    T* component = new T(this, std::forward<Args>(args)...);
    m_components.push_back(component);
    return component;
}

Label* Band::addLabel(const QString& name, const QString& text, const QRectF& rectMm)
{
    return add<Label>(name, text, rectMm);
}

DataText* Band::addDataText(const QString& name, const QString& field, const QRectF& rectMm)
{
    return add<DataText>(name, field, rectMm);
}

SumText* Band::addSum(const QString& name, const QString& field, const QRectF& rectMm, Group* resetGroup)
{
    return add<SumText>(name, field, rectMm, resetGroup);
}

SystemText* Band::addSystemText(const QString& name, SystemText::Kind kind, const QRectF& rectMm)
{
    return add<SystemText>(name, kind, rectMm);
}

Line* Band::addLine(const QString& name, const QRectF& rectMm, Line::Position position)
{
    return add<Line>(name, rectMm, position);
}

Shape* Band::addShape(const QString& name, const QRectF& rectMm)
{
    return add<Shape>(name, rectMm);
}

Picture* Band::addPicture(const QString& name, const QRectF& rectMm)
{
    return add<Picture>(name, rectMm);
}

double Band::place(const RenderContext& context, Page* page, const QPointF& origin) const
{
    double growth = 0.0;
    for (const Component* component : m_components) {
        if (!component->isVisible())
            continue;
        if (page)
            page->setSource(component);
        const double bottom = component->place(context, page, origin);
        // A component whose rect ends at 15 mm but reaches 22 adds 7, so a 20 mm band returns 27.
        // Starting from 0, growth never makes the band shorter than its height.
        growth = std::max(growth, bottom - component->rect().bottom());
    }
    return m_height + growth;
}

} // namespace report
