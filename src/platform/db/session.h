#pragma once

#include "platform/db/handle.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace db {

class Connection;
class DataSet;

namespace detail {
struct Link;
}

// The process's default database session: every open connection handle, every named
// connection and every data set. It lives in the shared db library, so a host program
// and the plug-ins it loads see one session.
class Session
{
public:
    static Session& defaultSession();

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // True while handle names a connection of this session that is still open.
    bool isOpenHandle(Handle handle) const;

    // The connection registered under name, letter case ignored; nullptr when none.
    Connection* findConnection(const QString& name) const;

    // Format of date-time values read as text (QDateTime::toString pattern); the time
    // of day follows as " HH:mm:ss" when it is not midnight. Default "yyyy-MM-dd".
    QString shortDateFormat() const { return m_shortDateFormat; }
    void setShortDateFormat(const QString& format) { m_shortDateFormat = format; }
    // value as text in that format: the date, then " HH:mm:ss" when the time is not midnight.
    QString dateTimeText(const QDateTime& value) const;

private:
    friend class Connection;
    friend class DataSet;

    Session();
    ~Session();

    void registerConnection(Connection* connection);
    void unregisterConnection(Connection* connection);
    Handle registerLink(const std::shared_ptr<detail::Link>& link);
    void unregisterLink(Handle handle);
    std::shared_ptr<detail::Link> link(Handle handle) const;
    void registerDataSet(DataSet* dataSet);
    void unregisterDataSet(DataSet* dataSet);
    QList<DataSet*> dataSets() const;

    std::vector<Connection*> m_connections;
    std::vector<DataSet*> m_dataSets;
    std::map<Handle, std::shared_ptr<detail::Link>> m_links;
    Handle m_lastHandle = 0;
    QString m_shortDateFormat = QStringLiteral("yyyy-MM-dd");
};

} // namespace db
