/*
 * Places a text as one primitive in its box or, with word wrap, as one primitive per line, and
 * returns the bottom it reaches; a null page only measures, with the same arithmetic.
 */
#include "textcomponent.h"

#include "page.h"
#include "textmetrics.h"

#include <algorithm>

namespace report {

TextComponent::TextComponent(Band* band, const QString& name, const QRectF& rectMm)
    : Component(band, name, rectMm)
{
    setFont(QStringLiteral("Arial"), 8.0);
}

void TextComponent::setFont(const QString& family, double pointSize, bool bold, bool italic)
{
    mutableStyle().font = TextMetrics::font(family, pointSize, bold, italic);
}

double TextComponent::place(const RenderContext& context, Page* page, const QPointF& origin) const
{
    if (!m_wordWrap) {
        if (page)
            page->addText(rect().translated(origin), styleIndex(), text(context));
        return rect().bottom();
    }
    const QStringList lines = TextMetrics::wrap(style().font, text(context), rect().width());
    const double lineHeight = TextMetrics::lineHeightMm(style().font);
    if (page) {
        for (int i = 0; i < lines.size(); ++i) {
            const QRectF line(origin.x() + rect().left(), origin.y() + rect().top() + i * lineHeight,
                              rect().width(), lineHeight);
            page->addText(line, styleIndex(), lines.at(i));
        }
    }
    // The box height is a minimum: in a 4 mm box with 3.5 mm lines, one line ends at top + 4 and
    // three at top + 10.5.
    return rect().top() + std::max(rect().height(), lines.size() * lineHeight);
}

} // namespace report
