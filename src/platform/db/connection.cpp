/*
 * Opens, shares and closes database connections on top of Qt SQL. A log-on lets Qt's driver
 * connect, picks a runner for the statements and keeps both in a Link registered with the default
 * session, where another Connection can find it by handle and adopt it. The holders share that
 * Link and its open flag: whoever closes it clears the flag, and the others notice at their next
 * use. Statements get their link from activeLink(), which logs on when there is none.
 */
#include "platform/db/connection.h"

#include "platform/db/dataset.h"
#include "platform/db/detail/link.h"
#include "platform/db/detail/pgrunner.h"
#include "platform/db/detail/qtrunner.h"
#include "platform/db/detail/sqliterunner.h"
#include "platform/db/error.h"
#include "platform/db/session.h"
#include "platform/db/sqlitehook.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <string>

namespace db {

namespace {

// A line without '=' is all name; callers that then skip one character past the name get an empty
// value.
QString nameOf(const QString& line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? line : line.left(equals);
}

// The counter only grows, because addDatabase() would replace an existing Qt connection of the
// same name.
QString nextQtName()
{
    static int last = 0;
    return QStringLiteral("db_link_%1").arg(++last);
}

// The client library's handle under a Qt connection, which Qt names by its type.
template <typename T>
T* nativeHandle(const QSqlDatabase& database, const char* typeName)
{
    const QVariant handle = database.driver()->handle();
    // A missing handle or another type gives nullptr, which logOn() takes as "not this client
    // library". The cast below is valid only after the type name has matched.
    if (!handle.isValid() || qstrcmp(handle.typeName(), typeName) != 0)
        return nullptr;
    return *static_cast<T* const*>(handle.constData());
}

} // namespace

Connection::Connection(QObject* parent)
    : QObject(parent)
{
    Session::defaultSession().registerConnection(this);
}

Connection::~Connection()
{
    close();
    Session::defaultSession().unregisterConnection(this);
}

void Connection::setName(const QString& name)
{
    // Finding this connection itself is no clash, so setting the same name again works.
    Connection* other = Session::defaultSession().findConnection(name);
    if (other != nullptr && other != this)
        throw Error(QStringLiteral("Duplicate database name '%1'").arg(name));
    m_name = name;
}

void Connection::setDriver(const QString& driver)
{
    // The result is dropped; calling before the assignment keeps the old driver if the lookup
    // throws.
    dialectForDriver(driver);
    m_driver = driver;
}

Dialect Connection::dialect() const
{
    // A link keeps the dialect it was opened with, even if setDriver() was called since; an
    // adopted one brings its owner's.
    if (m_link)
        return m_link->dialect;
    return dialectForDriver(m_driver);
}

void Connection::setParameters(const QStringList& lines)
{
    if (isConnected())
        throw Error(QStringLiteral("%1: cannot change the parameters of an open connection").arg(m_name));
    m_parameters = lines;
}

void Connection::setParametersText(const QString& text)
{
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = normalised.split(QLatin1Char('\n'));
    // Text ending in a line break splits into one empty entry too many: "A=1\nB=2\n" gives "A=1",
    // "B=2" and "". Only that last entry goes.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    setParameters(lines);
}

QString Connection::parameter(const QString& name) const
{
    for (const QString& line : m_parameters) {
        // The split is at the first '=', so a value may hold more of them: "CONNECT OPTIONS=a=1"
        // yields "a=1".
        if (nameOf(line).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(nameOf(line).size() + 1);
    }
    return QString();
}

bool Connection::isConnected() const
{
    // A link can be present but closed, when another holder of the same Link closed it.
    return m_link && m_link->open;
}

bool Connection::isAdopted() const
{
    return isConnected() && m_adopted;
}

Handle Connection::handle() const
{
    return isConnected() ? m_link->handle : 0;
}

void Connection::open()
{
    if (isConnected())
        return;
    // What is left here is a link closed by another holder. An explicit open() replaces it
    // silently, where activeLink() throws.
    m_link.reset();
    logOn();
}

void Connection::logOn()
{
    const Dialect dialect = dialectForDriver(m_driver);
    auto link = std::make_shared<detail::Link>();
    link->qtName = nextQtName();
    link->dialect = dialect;
    QString failure;
    pg_conn* postgres = nullptr;
    {
        // This copy must be gone before removeDatabase() runs, as Qt expects no QSqlDatabase
        // object to be left then. Hence the inner block, with the failure text carried out of it.
        QSqlDatabase database = QSqlDatabase::addDatabase(qtDriverName(dialect), link->qtName);
        if (!database.isValid()) {
            failure = QStringLiteral("Database driver %1 is not available").arg(qtDriverName(dialect));
        } else {
            const QString databaseName = parameter(QStringLiteral("DATABASE NAME"));
            database.setDatabaseName(databaseName.isEmpty() ? parameter(QStringLiteral("SERVER NAME"))
                                                            : databaseName);
            database.setHostName(parameter(QStringLiteral("HOST NAME")));
            const QString port = parameter(QStringLiteral("PORT"));
            if (!port.isEmpty())
                database.setPort(port.toInt());
            database.setUserName(parameter(QStringLiteral("USER NAME")));
            database.setPassword(parameter(QStringLiteral("PASSWORD")));
            database.setConnectOptions(parameter(QStringLiteral("CONNECT OPTIONS")));
            if (database.open()) {
                // The type names exclude each other, so at most one of the two pointers is set;
                // with neither, statements run through Qt's driver.
                link->sqlite = nativeHandle<sqlite3>(database, "sqlite3*");
                postgres = nativeHandle<pg_conn>(database, "pg_conn*");
            } else {
                const QSqlError error = database.lastError();
                failure = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
            }
        }
    }
    if (!failure.isEmpty()) {
        // The link is not registered yet and fail() throws, so the Qt connection has to be removed
        // here.
        QSqlDatabase::removeDatabase(link->qtName);
        fail(failure);
    }
    // Qt's driver logs on; statements go straight to the client library under it where there is
    // one, unless "NATIVE SQLITE" or "NATIVE POSTGRESQL" asks for Qt's driver.
    const auto refused = [this](const char* name) {
        // Only "FALSE" refuses, in any letter case and with blanks around it; an absent parameter
        // reads as empty and keeps the native path.
        return parameter(QLatin1String(name)).trimmed().compare(QLatin1String("FALSE"), Qt::CaseInsensitive)
               == 0;
    };
    // The SQLite handle stays in the link even when Qt's driver is chosen, so the settings and
    // hooks below apply on both paths.
    if (link->sqlite != nullptr && !refused("NATIVE SQLITE"))
        link->runner = std::make_unique<detail::SqliteRunner>(link->sqlite);
    else if (postgres != nullptr && !refused("NATIVE POSTGRESQL"))
        link->runner = std::make_unique<detail::PgRunner>(postgres);
    else
        link->runner = std::make_unique<detail::QtRunner>(link->qtName);
    link->open = true;
    Session::defaultSession().registerLink(link);
    // Set before the hooks and the after-connect handler run: a query made by the handler then
    // finds this link through activeLink() instead of logging on again.
    m_link = link;
    m_adopted = false;
    try {
        if (link->sqlite != nullptr) {
            // The firm's database compares LIKE with letter case.
            if (sqlite3_exec(link->sqlite, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr)
                != SQLITE_OK)
                fail(QString::fromUtf8(sqlite3_errmsg(link->sqlite)));
            // A long result's sort (a report's order by) runs on the other cores too, while
            // the statement's own thread merges.
            const std::string helpers = "PRAGMA threads = "
                                        + std::to_string(std::clamp(QThread::idealThreadCount() - 1, 0, 8));
            // With 8 cores the text asks for 7 helpers, with 1 for none, and from 9 cores on for
            // 8.
            if (sqlite3_exec(link->sqlite, helpers.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                fail(QString::fromUtf8(sqlite3_errmsg(link->sqlite)));
            SqliteHook::runAll(link->sqlite);
        }
        if (m_afterConnect)
            m_afterConnect(*this);
    } catch (...) {
        // A session without its after-connect settings must not serve later queries.
        close();
        throw;
    }
}

void Connection::close()
{
    // Data sets go first, since closing one stops a fetch that may still be running on the link.
    closeDataSets();
    releaseLink();
}

void Connection::adopt(Handle handle)
{
    // Tested before the connected check, so handle 0 is accepted even on an open connection.
    if (handle == 0)
        return;
    if (isConnected())
        throw Error(QStringLiteral("%1: the connection is already open").arg(m_name));
    std::shared_ptr<detail::Link> link = Session::defaultSession().link(handle);
    if (!link) {
        throw Error(
            QStringLiteral("%1: the handle is not an open connection of the default session").arg(m_name));
    }
    m_link = link;
    m_adopted = true;
}

void Connection::detach()
{
    // Data sets bound to this name stay open when an adopted link is let go; close() would close
    // them.
    if (m_adopted)
        releaseLink();
    else
        close();
}

void Connection::closeDataSets()
{
    // Data sets bound to no connection report an empty name too, and would all match an unnamed
    // connection.
    if (m_name.isEmpty())
        return;
    for (DataSet* dataSet : Session::defaultSession().dataSets()) {
        if (dataSet->isActive() && dataSet->connectionName().compare(m_name, Qt::CaseInsensitive) == 0)
            dataSet->close();
    }
}

std::shared_ptr<detail::Link> Connection::activeLink()
{
    // The link is dropped before the throw, so the caller learns once that its session is gone and
    // the next call logs on with this connection's own parameters.
    if (m_link && !m_link->open) {
        m_link.reset();
        m_adopted = false;
        fail(QStringLiteral("%1: the adopted connection was closed by its owner").arg(m_name));
    }
    if (!m_link)
        logOn();
    return m_link;
}

void Connection::fail(const QString& message) const
{
    throw Error(masked(message));
}

QString Connection::masked(const QString& message) const
{
    QString result = message;
    for (const QString& line : m_parameters) {
        const QString name = nameOf(line);
        const QString value = line.mid(name.size() + 1);
        // Any name containing PASSWORD counts. Empty values are skipped because replacing an empty
        // string would put stars between all characters.
        if (name.contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive) && !value.isEmpty())
            result.replace(value, QStringLiteral("******"));
    }
    return result;
}

void Connection::dropLostLink()
{
    // Unlike releaseLink(), this closes an adopted link too: the server connection is lost for all
    // its holders.
    if (m_link && m_link->open)
        closeLink(*m_link);
    m_link.reset();
    m_adopted = false;
}

void Connection::closeLink(detail::Link& link)
{
    link.open = false;
    link.sqlite = nullptr;
    // The runner works on the client handle beneath the Qt connection, so it is destroyed before
    // that connection closes.
    link.runner.reset();
    Session::defaultSession().unregisterLink(link.handle);
    // Passing false keeps Qt from reopening the connection just to look it up. The temporary ends
    // with the statement, leaving no copy when removeDatabase() runs.
    QSqlDatabase::database(link.qtName, false).close();
    QSqlDatabase::removeDatabase(link.qtName);
}

void Connection::releaseLink()
{
    std::shared_ptr<detail::Link> link = std::move(m_link);
    m_link.reset();
    const bool adopted = m_adopted;
    m_adopted = false;
    // An adopted link only loses this share, and one already closed by another holder is not
    // closed twice.
    if (link && !adopted && link->open)
        closeLink(*link);
}

} // namespace db
