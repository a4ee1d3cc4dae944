/*
 * Looks its field up by name once, in bind(), so that text() can read each row by index.
 */
#include "datatext.h"

#include "datasource.h"

namespace report {

DataText::DataText(Band* band, const QString& name, const QString& field, const QRectF& rectMm)
    : TextComponent(band, name, rectMm)
    , m_field(field)
{}

void DataText::bind(const DataSource* data, StyleTable& styles)
{
    TextComponent::bind(data, styles);
    m_fieldIndex = data ? data->requireField(m_field) : -1;
}

QString DataText::text(const RenderContext& context) const
{
    // Covers both a run without data and a component bound without it, whose index is -1.
    if (!context.data || m_fieldIndex < 0)
        return {};
    return displayFormat().format(context.data->value(m_fieldIndex), context.settings);
}

} // namespace report
