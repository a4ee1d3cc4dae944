#pragma once

#include "textcomponent.h"

namespace report {

class Group;

// A running sum of a field over the detail rows since its reset group last started (since
// the start of the report without one), kept exact whether or not its band prints.
class SumText : public TextComponent
{
    Q_OBJECT
public:
    SumText(Band* band, const QString& name, const QString& field, const QRectF& rectMm,
            Group* resetGroup = nullptr);

    const QString& field() const { return m_field; }
    Group* resetGroup() const { return m_resetGroup; }
    int fieldIndex() const { return m_fieldIndex; }
    // The sum's place in the run's sum vector, given by the generator.
    void setSlot(int slot) { m_slot = slot; }
    int slot() const { return m_slot; }

    void bind(const DataSource* data, StyleTable& styles) override;
    QString text(const RenderContext& context) const override;

private:
    QString m_field;
    Group* m_resetGroup;
    int m_fieldIndex = -1;
    int m_slot = -1;
};

} // namespace report
