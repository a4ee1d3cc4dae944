#include "erpsession.h"

#include "erpdb/install.h"
#include "platform/db/dialect.h"
#include "platform/db/query.h"
#include "platform/db/sqlitehook.h"

#include <QFileInfo>

#include <stdexcept>
#include <utility>

namespace {

// The ERP writes its connection parameters into its own database session for the plug-in.
void writeSessionParameters(const HostOptions& options)
{
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("SERVER NAME"), options.database},
        {QStringLiteral("USER NAME"), options.user},
        {QStringLiteral("LANGUAGE"), QString::number(options.language)},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(options.company)},
    };
    db::Query insert;
    insert.setDatabaseName(QStringLiteral("ERP"));
    insert.setSql(QStringLiteral(
        "insert into norva.norva_session (name, c_value, n_value) values (:name, :value, :ordem)"));
    int order = 0;
    for (const auto& [name, value] : rows) {
        insert.param(QStringLiteral("name")).setText(QStringLiteral("*BDE*") + name);
        insert.param(QStringLiteral("value")).setText(value);
        insert.param(QStringLiteral("ordem")).setInteger(++order);
        insert.execute();
    }
}

} // namespace

ErpSession::ErpSession(const HostOptions& options)
{
    // SQLite would create an empty database for a mistyped name, and the report would then
    // fail on its first table with nobody told why. A server names its database itself.
    if (db::opensAFile(db::dialectForDriver(options.driver)) && !QFileInfo(options.database).isFile())
        throw std::runtime_error("no database file " + options.database.toStdString()
                                 + " (erp-demo-db DIR creates one)");
    m_connection.setName(QStringLiteral("ERP"));
    m_connection.setDriver(options.driver);
    m_connection.setParameters(
        {QStringLiteral("DATABASE NAME=") + options.database, QStringLiteral("USER NAME=") + options.user,
         QStringLiteral("HOST NAME=") + options.hostName, QStringLiteral("PORT=") + options.port,
         QStringLiteral("PASSWORD=") + options.password});
    {
        // The plug-in prepares the connections it opens itself; this one is the host's.
        const db::SqliteHook erpDatabase(erpdb::install);
        m_connection.open();
    }
    db::Query logOn;
    logOn.setDatabaseName(QStringLiteral("ERP"));
    logOn.setSql(QStringLiteral("select norva_logon(:usuario)"));
    logOn.param(QStringLiteral("usuario")).setText(options.user);
    logOn.execute();
    // The ERP works in its session's current company; the plug-in inherits it.
    logOn.setSql(QStringLiteral("select norva_pkg_norva_set_empresa(:empresa)"));
    logOn.param(QStringLiteral("empresa")).setFloat(options.company);
    logOn.execute();
    writeSessionParameters(options);
}

ErpSession::~ErpSession()
{
    m_connection.close();
}
