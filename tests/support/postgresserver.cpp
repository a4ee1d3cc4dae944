/*
 * Finds out whether the PostgreSQL server answers and recreates databases on it through libpq.
 * Empty connection strings leave host, port and user to the environment. Failed connections and
 * statements throw with libpq's message.
 */
#include "support/postgresserver.h"

#include <libpq-fe.h>

#include <memory>
#include <stdexcept>

namespace testsupport {

namespace {

using Link = std::unique_ptr<PGconn, decltype(&PQfinish)>;

// Doubles inner quotes, so a"b becomes "a""b", since a database name cannot be passed as a query
// parameter.
QString quotedIdentifier(const QString& name)
{
    QString inner = name;
    return QLatin1Char('"') + inner.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

void run(PGconn* connection, const QString& sql)
{
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql.toUtf8().constData()),
                                                         &PQclear);
    // Only statements that return no rows pass; a select would throw here.
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        throw std::runtime_error(PQerrorMessage(connection));
}

} // namespace

QString postgresMissing()
{
    if (qEnvironmentVariableIsEmpty("PGHOST"))
        return QStringLiteral("PGHOST is not set (./build.sh test starts a private server)");
    if (PQping("") != PQPING_OK)
        return QStringLiteral("no server answers at PGHOST=%1").arg(qEnvironmentVariable("PGHOST"));
    return QString();
}

bool serverRequired()
{
    return qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void recreateDatabase(const QString& name)
{
    Link connection(PQconnectdb(""), &PQfinish);
    if (PQstatus(connection.get()) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(connection.get()));
    // Two separate calls, because PostgreSQL refuses to create or drop a database inside a
    // transaction, which one multi-statement PQexec would be. The force option ends sessions still
    // connected to the old database.
    run(connection.get(),
        QStringLiteral("drop database if exists %1 with (force)").arg(quotedIdentifier(name)));
    run(connection.get(), QStringLiteral("create database %1").arg(quotedIdentifier(name)));
}

} // namespace testsupport
