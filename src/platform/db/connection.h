#pragma once

#include "platform/db/dialect.h"
#include "platform/db/handle.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace db {

namespace detail {
struct Link;
}

// A named database connection: driver, name=value parameters, log-on with its own
// parameters (running the after-connect handler) or adoption of another component's
// open handle of the default session.
//
// Parameters read by the log-on: "DATABASE NAME" (else "SERVER NAME"; for SQLite the
// file path or ":memory:"), "HOST NAME", "PORT", "USER NAME", "PASSWORD" and
// "CONNECT OPTIONS" (Qt driver options). Qt's driver logs on; the statements of SQLite and
// PostgreSQL go to their client libraries directly. "NATIVE SQLITE=FALSE" or
// "NATIVE POSTGRESQL=FALSE" runs them through Qt's driver instead, the path Oracle takes. Queries read
// "ENABLE BCD": when TRUE, columns declared with a scale come back as DataType::Decimal. Other parameters are
// kept for their readers.
class Connection : public QObject
{
    Q_OBJECT

public:
    using AfterConnect = std::function<void(Connection&)>;

    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    // The name queries bind to, compared ignoring letter case; unique in the session.
    QString name() const { return m_name; }
    void setName(const QString& name);

    QString driver() const { return m_driver; }
    void setDriver(const QString& driver);
    Dialect dialect() const;

    // The parameter list, one "name=value" entry per line.
    QStringList parameters() const { return m_parameters; }
    // Replaces the whole list; only while not connected.
    void setParameters(const QStringList& lines);
    // Replaces the whole list from text holding one "name=value" per line (CR LF or LF).
    void setParametersText(const QString& text);
    // Value of the first line whose name matches, letter case ignored; empty when none.
    QString parameter(const QString& name) const;

    // Runs after each log-on with the connection's own parameters, never on adoption.
    void setAfterConnect(AfterConnect handler) { m_afterConnect = std::move(handler); }

    bool isConnected() const;
    // True while the connection holds a handle it adopted rather than opened.
    bool isAdopted() const;
    // Handle of the open connection (own or adopted); 0 when not connected.
    Handle handle() const;

    // Logs on with the connection's parameters: SQLite hooks, then the after-connect
    // handler. Does nothing when already connected. A failing after-connect handler
    // closes the connection again and its error propagates.
    void open();
    // Closes every data set bound to this connection, then closes the connection; an
    // adopted handle is only detached, never closed.
    void close();
    // Takes handle, an open connection of the default session, without owning it; the
    // after-connect handler does not run. Handle 0 adopts nothing. Throws db::Error for a
    // handle the session does not know or when this connection is already connected.
    void adopt(Handle handle);
    // Lets go of the handle: an adopted one stays open for its owner, an own one closes.
    void detach();
    // Closes every open data set bound to this connection by name.
    void closeDataSets();

private:
    friend class Query;

    // The open link for statements; logs on first when not connected.
    std::shared_ptr<detail::Link> activeLink();
    // Throws db::Error with message, the values of password parameters masked.
    [[noreturn]] void fail(const QString& message) const;
    QString masked(const QString& message) const;
    void releaseLink();
    // Lets go of a link whose server connection was lost, so the next query logs on again.
    void dropLostLink();
    void logOn();
    static void closeLink(detail::Link& link);

    QString m_name;
    QString m_driver;
    QStringList m_parameters;
    AfterConnect m_afterConnect;
    std::shared_ptr<detail::Link> m_link;
    bool m_adopted = false;
};

} // namespace db
