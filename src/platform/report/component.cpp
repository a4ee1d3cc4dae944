/*
 * Makes a component its band's child and, when bound, keeps the index under which the table holds
 * its style.
 */
#include "component.h"

#include "band.h"
#include "styletable.h"

namespace report {

Component::Component(Band* band, const QString& name, const QRectF& rectMm)
    : QObject(band)
    , m_band(band)
    , m_rect(rectMm)
{
    setObjectName(name);
}

void Component::bind(const DataSource*, StyleTable& styles)
{
    m_styleIndex = styles.add(m_style);
}

} // namespace report
