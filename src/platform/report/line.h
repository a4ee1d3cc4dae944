#pragma once

#include "component.h"

namespace report {

// A rule along one edge of its box, its weight in points.
class Line : public Component
{
    Q_OBJECT
public:
    enum class Position { Top, Bottom, Left, Right };

    Line(Band* band, const QString& name, const QRectF& rectMm, Position position = Position::Top);

    void setWeight(double points) { mutableStyle().penWidthPt = points; }
    void setColor(const QColor& color) { mutableStyle().color = color; }
    double place(const RenderContext& context, Page* page, const QPointF& origin) const override;

private:
    Position m_position;
};

} // namespace report
