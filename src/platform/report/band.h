#pragma once

#include "line.h"
#include "systemtext.h"

#include <QObject>

#include <functional>
#include <vector>

namespace report {

class Component;
class DataText;
class Group;
class Label;
class Page;
class Picture;
class Shape;
class SumText;

// A horizontal strip of a layout holding components; its before-print handler runs each time
// the band is about to print and may show or hide bands and components.
class Band : public QObject
{
    Q_OBJECT
public:
    enum class Kind { PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

    Band(Kind kind, const QString& name, QObject* parent);

    Kind kind() const { return m_kind; }
    double height() const { return m_height; }
    void setHeight(double heightMm) { m_height = heightMm; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    void setBeforePrint(std::function<void()> handler) { m_beforePrint = std::move(handler); }
    void runBeforePrint() const;
    const std::vector<Component*>& components() const { return m_components; }

    Label* addLabel(const QString& name, const QString& text, const QRectF& rectMm);
    DataText* addDataText(const QString& name, const QString& field, const QRectF& rectMm);
    SumText* addSum(const QString& name, const QString& field, const QRectF& rectMm,
                    Group* resetGroup = nullptr);
    SystemText* addSystemText(const QString& name, SystemText::Kind kind, const QRectF& rectMm);
    Line* addLine(const QString& name, const QRectF& rectMm, Line::Position position = Line::Position::Top);
    Shape* addShape(const QString& name, const QRectF& rectMm);
    Picture* addPicture(const QString& name, const QRectF& rectMm);

    // Adds the visible components with the band's top left corner at `origin` (page null when
    // only measuring); returns the
    // band's height, grown by its tallest stretching text.
    double place(const RenderContext& context, Page* page, const QPointF& origin) const;

private:
    template <typename T, typename... Args>
    T* add(Args&&... args);

    Kind m_kind;
    double m_height = 0.0;
    bool m_visible = true;
    std::function<void()> m_beforePrint;
    std::vector<Component*> m_components;
};

} // namespace report
