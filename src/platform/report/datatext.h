#pragma once

#include "textcomponent.h"

namespace report {

// The value of a field of the current row under the component's display format.
class DataText : public TextComponent
{
    Q_OBJECT
public:
    DataText(Band* band, const QString& name, const QString& field, const QRectF& rectMm);

    const QString& field() const { return m_field; }
    void bind(const DataSource* data, StyleTable& styles) override;
    QString text(const RenderContext& context) const override;

private:
    QString m_field;
    int m_fieldIndex = -1;
};

} // namespace report
