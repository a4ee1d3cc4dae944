/*
 * Builds the fixed bands of a layout, adds groups to it and runs the owner's optional handlers.
 * Each handler may be unset, in which case its call does nothing or gives an empty value.
 */
#include "report.h"

#include "band.h"
#include "group.h"

namespace report {

Report::Report(QObject* parent)
    : QObject(parent)
    , m_pageHeader(new Band(Band::Kind::PageHeader, QStringLiteral("PageHeader"), this))
    , m_detail(new Band(Band::Kind::Detail, QStringLiteral("Detail"), this))
    , m_summary(new Band(Band::Kind::Summary, QStringLiteral("Summary"), this))
    , m_pageFooter(new Band(Band::Kind::PageFooter, QStringLiteral("PageFooter"), this))
{}

Group* Report::addGroup(const QString& name, const QString& field)
{
    m_groups.push_back(new Group(name, field, this));
    return m_groups.back();
}

std::vector<Band*> Report::bands() const
{
    std::vector<Band*> list{m_pageHeader};
    for (const Group* group : m_groups)
        list.push_back(group->header());
    list.push_back(m_detail);
    // Footers close in reverse, innermost first: groups A and B give header A, header B, detail,
    // footer B, footer A.
    for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it)
        list.push_back((*it)->footer());
    list.push_back(m_summary);
    list.push_back(m_pageFooter);
    return list;
}

void Report::runBeforePrint() const
{
    if (m_beforePrint)
        m_beforePrint();
}

void Report::setStateHandlers(std::function<std::any()> save, std::function<void(const std::any&)> restore)
{
    m_saveState = std::move(save);
    m_restoreState = std::move(restore);
}

std::any Report::saveOwnerState() const
{
    // An empty std::any stands for no saved state; a restore handler set without a save handler
    // receives that.
    return m_saveState ? m_saveState() : std::any();
}

void Report::restoreOwnerState(const std::any& state) const
{
    if (m_restoreState)
        m_restoreState(state);
}

} // namespace report
