/*
 * Creates a group together with its header and footer bands, each named after the group with a
 * suffix.
 */
#include "group.h"

#include "band.h"

namespace report {

Group::Group(const QString& name, const QString& field, QObject* parent)
    : QObject(parent)
    , m_field(field)
    , m_header(new Band(Band::Kind::GroupHeader, name + QStringLiteral("Header"), this))
    , m_footer(new Band(Band::Kind::GroupFooter, name + QStringLiteral("Footer"), this))
{
    setObjectName(name);
}

} // namespace report
