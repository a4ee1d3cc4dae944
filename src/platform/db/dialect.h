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

} // namespace db
