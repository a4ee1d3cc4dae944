#pragma once

#include "rendercontext.h"
#include "style.h"

#include <QObject>
#include <QRectF>

namespace report {

class Band;
class DataSource;
class Page;
class StyleTable;

// Something printed inside a band, positioned in millimetres from the band's top left corner.
class Component : public QObject
{
    Q_OBJECT
public:
    Component(Band* band, const QString& name, const QRectF& rectMm);

    Band* band() const { return m_band; }
    const QRectF& rect() const { return m_rect; }
    void setRect(const QRectF& rectMm) { m_rect = rectMm; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    const Style& style() const { return m_style; }
    void setStyle(const Style& style) { m_style = style; }

    // Resolves fields and the style once per run; throws for a field the data lacks.
    virtual void bind(const DataSource* data, StyleTable& styles);
    // Adds the component's primitives to `page` (null when only measuring) for a band whose
    // top left corner lies at `origin` on the page; returns the bottom it reaches, from the
    // band's top.
    virtual double place(const RenderContext& context, Page* page, const QPointF& origin) const = 0;

protected:
    int styleIndex() const { return m_styleIndex; }
    Style& mutableStyle() { return m_style; }

private:
    Band* m_band;
    QRectF m_rect;
    bool m_visible = true;
    Style m_style;
    int m_styleIndex = 0;
};

} // namespace report
