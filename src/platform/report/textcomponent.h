#pragma once

#include "component.h"
#include "displayformat.h"

namespace report {

// A component printing one text in its box, aligned, optionally wrapped at word boundaries
// and then stretching its band downwards.
class TextComponent : public Component
{
    Q_OBJECT
public:
    TextComponent(Band* band, const QString& name, const QRectF& rectMm);

    void setFont(const QFont& font) { mutableStyle().font = font; }
    void setFont(const QString& family, double pointSize, bool bold = false, bool italic = false);
    void setColor(const QColor& color) { mutableStyle().color = color; }
    void setAlignment(Qt::Alignment alignment) { mutableStyle().alignment = int(alignment); }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap)
    {
        m_wordWrap = wrap;
        changeText();
    }
    const DisplayFormat& displayFormat() const { return m_format; }
    void setDisplayFormat(const QString& pattern)
    {
        m_format = DisplayFormat(pattern);
        changeText();
    }
    // Grows whenever what the component prints may have changed, so a run can tell whether
    // its handlers changed texts while the pages were counted.
    int textRevision() const { return m_textRevision; }

    virtual QString text(const RenderContext& context) const = 0;
    double place(const RenderContext& context, Page* page, const QPointF& origin) const override;

protected:
    void changeText() { ++m_textRevision; }

private:
    bool m_wordWrap = false;
    DisplayFormat m_format;
    int m_textRevision = 0;
};

} // namespace report
