/*
 * Keeps the process-wide lists of connections, data sets and open links. Links are shared and stay
 * in the map until unregistered; connections and data sets are plain pointers, so each must be
 * unregistered before it is destroyed. No lock guards these lists.
 */
#include "platform/db/session.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/detail/link.h"

#include <algorithm>

namespace db {

Session::Session() = default;
Session::~Session() = default;

Session& Session::defaultSession()
{
    static Session session;
    return session;
}

QString Session::dateTimeText(const QDateTime& value) const
{
    // With the default format, 5 March 2024 at midnight gives "2024-03-05" and at 14:30
    // "2024-03-05 14:30:00".
    QString text = value.date().toString(m_shortDateFormat);
    if (value.time().msecsSinceStartOfDay() != 0)
        text += value.time().toString(QStringLiteral(" HH:mm:ss"));
    return text;
}

bool Session::isOpenHandle(Handle handle) const
{
    const auto found = m_links.find(handle);
    return found != m_links.end() && found->second->open;
}

Connection* Session::findConnection(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    // When two names differ only in letter case, the connection registered first wins.
    for (Connection* connection : m_connections) {
        if (connection->name().compare(name, Qt::CaseInsensitive) == 0)
            return connection;
    }
    return nullptr;
}

void Session::registerConnection(Connection* connection)
{
    m_connections.push_back(connection);
}

void Session::unregisterConnection(Connection* connection)
{
    m_connections.erase(std::remove(m_connections.begin(), m_connections.end(), connection),
                        m_connections.end());
}

Handle Session::registerLink(const std::shared_ptr<detail::Link>& link)
{
    // Counting up before use makes the first handle 1, so 0 is not given out, and an unregistered
    // handle is not reused.
    link->handle = ++m_lastHandle;
    m_links.emplace(link->handle, link);
    return link->handle;
}

void Session::unregisterLink(Handle handle)
{
    m_links.erase(handle);
}

std::shared_ptr<detail::Link> Session::link(Handle handle) const
{
    const auto found = m_links.find(handle);
    // A link that is registered but no longer open counts as absent, as in isOpenHandle().
    if (found == m_links.end() || !found->second->open)
        return nullptr;
    return found->second;
}

void Session::registerDataSet(DataSet* dataSet)
{
    m_dataSets.push_back(dataSet);
}

void Session::unregisterDataSet(DataSet* dataSet)
{
    m_dataSets.erase(std::remove(m_dataSets.begin(), m_dataSets.end(), dataSet), m_dataSets.end());
}

QList<DataSet*> Session::dataSets() const
{
    // A copy, so data sets may unregister while the caller walks the list.
    return QList<DataSet*>(m_dataSets.begin(), m_dataSets.end());
}

} // namespace db
