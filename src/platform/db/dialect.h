#pragma once

#include <QString>

namespace db {

// The SQL dialects a connection can speak; chosen by the connection's driver.
enum class Dialect { SQLite, PostgreSQL, Oracle };

// Dialect of a driver name: a Qt driver ("QSQLITE", "QPSQL", "QOCI") or a plain name
// ("SQLITE", "POSTGRESQL", "ORACLE"), letter case ignored. Throws db::Error otherwise.
Dialect dialectForDriver(const QString& driver);

// The Qt driver that serves a dialect.
QString qtDriverName(Dialect dialect);

// Display name of a dialect ("SQLite", "PostgreSQL", "Oracle").
QString dialectName(Dialect dialect);

// What callers need to know of the database they are on, asked by the need rather than by
// the dialect's name.

// The database is a local file, which opening creates empty where it is missing (SQLite).
bool opensAFile(Dialect dialect);
// The server is reached by host, port and database name, not by one server name (PostgreSQL).
bool reachedByHost(Dialect dialect);
// The statement enabling a role takes the role's password in its text: the server binds no
// parameter there (Oracle).
bool takesRolePasswordInText(Dialect dialect);
// The server is not sent the role's password at all: the session answers a one-time
// challenge with a digest of it, so no statement the server logs holds it (PostgreSQL).
bool provesRolePasswordByChallenge(Dialect dialect);
// A number or date compared with text is converted by the server; elsewhere the statement
// converts it (all but PostgreSQL).
bool convertsImplicitly(Dialect dialect);
// The session takes its user from the log-on itself (Oracle); on the others a program names
// the user to the session after logging on.
bool knowsLogOnUser(Dialect dialect);

} // namespace db
