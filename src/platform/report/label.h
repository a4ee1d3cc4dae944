#pragma once

#include "textcomponent.h"

namespace report {

// A fixed text, which code may change before a run or in a before-print handler.
class Label : public TextComponent
{
    Q_OBJECT
public:
    Label(Band* band, const QString& name, const QString& text, const QRectF& rectMm);

    const QString& caption() const { return m_text; }
    void setCaption(const QString& text)
    {
        m_text = text;
        changeText();
    }
    QString text(const RenderContext& context) const override;

private:
    QString m_text;
};

} // namespace report
