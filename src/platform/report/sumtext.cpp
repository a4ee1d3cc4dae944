/*
 * Prints a total accumulated elsewhere: bind() resolves the field's index, and text() formats the
 * value at this component's slot.
 */
#include "sumtext.h"

#include "datasource.h"

namespace report {

SumText::SumText(Band* band, const QString& name, const QString& field, const QRectF& rectMm,
                 Group* resetGroup)
    : TextComponent(band, name, rectMm)
    , m_field(field)
    , m_resetGroup(resetGroup)
{}

void SumText::bind(const DataSource* data, StyleTable& styles)
{
    TextComponent::bind(data, styles);
    m_fieldIndex = data ? data->requireField(m_field) : -1;
}

QString SumText::text(const RenderContext& context) const
{
    // A slot still at -1 or past the end of the sums gives an empty text.
    if (!context.sums || m_slot < 0 || size_t(m_slot) >= context.sums->size())
        return {};
    return displayFormat().format((*context.sums)[size_t(m_slot)], context.settings);
}

} // namespace report
