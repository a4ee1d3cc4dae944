/*
 * Owns a libpq connection and runs statements over it. Each PGresult sits in a Result, a
 * unique_ptr that clears it even when an error is thrown, and a status other than the expected one
 * becomes a DatabaseError carrying the connection's message. Quoting and password encryption go
 * through the same connection, because they depend on its encoding and its server's settings.
 */
#include "erpdb/pglink.h"

#include "erpdb/statement.h"

namespace erpdb {
namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

void check(PGconn* connection, const Result& result, ExecStatusType wanted)
{
    if (PQresultStatus(result.get()) != wanted)
        throw DatabaseError(PQerrorMessage(connection));
}

} // namespace

PgLink::PgLink(const std::string& conninfo)
    : m_connection(PQconnectdb(conninfo.c_str()), &PQfinish)
{
    // PQconnectdb hands back a connection object even for a failed attempt, and the message is
    // read from it. The member already owns it, so throwing here still ends in PQfinish.
    if (PQstatus(m_connection.get()) != CONNECTION_OK)
        throw DatabaseError(PQerrorMessage(m_connection.get()));
    execute("SET client_min_messages = warning");
}

void PgLink::execute(const std::string& sql)
{
    Result result(PQexec(m_connection.get(), sql.c_str()), &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    // A select inside sql ends in PGRES_TUPLES_OK; its rows are dropped. An empty sql has a status
    // of its own and throws.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw DatabaseError(PQerrorMessage(m_connection.get()));
}

void PgLink::execute(const std::string& sql, const std::vector<std::string>& params)
{
    std::vector<const char*> values;
    // The pointers refer to the strings in params, which must outlive the call. An empty string
    // arrives as empty text, not as NULL. With no types given, the server infers them from the
    // statement.
    for (const auto& param : params)
        values.push_back(param.c_str());
    Result result(PQexecParams(m_connection.get(), sql.c_str(), static_cast<int>(values.size()), nullptr,
                               values.data(), nullptr, nullptr, 0),
                  &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw DatabaseError(PQerrorMessage(m_connection.get()));
}

std::string PgLink::literal(const std::string& value) const
{
    // The result already includes its surrounding quotes, so callers must paste it in without
    // adding their own.
    std::unique_ptr<char, decltype(&PQfreemem)> quoted(
        PQescapeLiteral(m_connection.get(), value.data(), value.size()), &PQfreemem);
    if (!quoted)
        throw DatabaseError(PQerrorMessage(m_connection.get()));
    return quoted.get();
}

void PgLink::copy(const std::string& copySql, const std::string& data)
{
    PGconn* connection = m_connection.get();
    check(connection, Result(PQexec(connection, copySql.c_str()), &PQclear), PGRES_COPY_IN);
    if (PQputCopyData(connection, data.data(), static_cast<int>(data.size())) != 1
        || PQputCopyEnd(connection, nullptr) != 1)
        throw DatabaseError(PQerrorMessage(connection));
    // The server reports bad rows after the end of the data, so success is known from this result
    // and not from the sends above.
    check(connection, Result(PQgetResult(connection), &PQclear), PGRES_COMMAND_OK);
    // libpq regards a command as finished once PQgetResult returns null; this read takes that
    // null, leaving the connection idle for the next command.
    Result rest(PQgetResult(connection), &PQclear);
}

std::string PgLink::encryptedPassword(const std::string& role, const std::string& password) const
{
    // The null algorithm makes libpq use the server's password_encryption setting. libpq takes the
    // password before the role, the reverse of this method's order.
    std::unique_ptr<char, decltype(&PQfreemem)> encrypted(
        PQencryptPasswordConn(m_connection.get(), password.c_str(), role.c_str(), nullptr), &PQfreemem);
    if (!encrypted)
        throw DatabaseError(PQerrorMessage(m_connection.get()));
    return encrypted.get();
}

std::string PgLink::databaseName() const
{
    return PQdb(m_connection.get());
}

} // namespace erpdb
