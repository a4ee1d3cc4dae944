/*
 * Prints the caption held when text() is called, the same for every render context.
 */
#include "label.h"

namespace report {

Label::Label(Band* band, const QString& name, const QString& text, const QRectF& rectMm)
    : TextComponent(band, name, rectMm)
    , m_text(text)
{}

QString Label::text(const RenderContext&) const
{
    return m_text;
}

} // namespace report
