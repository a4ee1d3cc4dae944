#pragma once

#include <libpq-fe.h>

#include <memory>
#include <string>
#include <vector>

namespace erpdb {

// One libpq connection to a PostgreSQL database. Failures are thrown as DatabaseError
// with the server's message.
class PgLink
{
public:
    // conninfo as libpq reads it ("host=/tmp/pg dbname=erp"); empty takes libpq's
    // environment (PGHOST, PGDATABASE, ...).
    explicit PgLink(const std::string& conninfo);

    // Runs sql, which may hold several statements, without parameters.
    void execute(const std::string& sql);
    // Runs one statement with its parameters ($1, $2, ...) as texts.
    void execute(const std::string& sql, const std::vector<std::string>& params);
    // value as an SQL literal, for statements that take no parameters (CREATE ROLE).
    std::string literal(const std::string& value) const;
    // Sends data, in COPY's text format, to "COPY table (columns) FROM STDIN". The server's
    // statement log shows the statement, never the data.
    void copy(const std::string& copySql, const std::string& data);
    // password as the server's own encryption makes it for role (what psql's \password
    // sends), for ALTER ROLE ... PASSWORD without the password in the statement.
    std::string encryptedPassword(const std::string& role, const std::string& password) const;
    // The name of the database the link is on.
    std::string databaseName() const;

private:
    std::unique_ptr<PGconn, decltype(&PQfinish)> m_connection;
};

} // namespace erpdb
