#pragma once

#include "component.h"

namespace report {

// A rectangle with an outline colour and an optional fill.
class Shape : public Component
{
    Q_OBJECT
public:
    Shape(Band* band, const QString& name, const QRectF& rectMm);

    void setFill(const QColor& color) { mutableStyle().fill = color; }
    void setOutline(const QColor& color) { mutableStyle().color = color; }
    double place(const RenderContext& context, Page* page, const QPointF& origin) const override;
};

} // namespace report
