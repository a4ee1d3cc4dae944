#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

namespace testsupport {

// The ways the module reaches an ERP database; database tests run once on each.
enum class Backend { NativeSqlite, QtSqlite, PostgreSQL };

const char* backendName(Backend backend);

// A throwaway ERP database (erpdb) on one backend: a folder of SQLite files, or a database
// of its own on the test run's PostgreSQL server. Connections to it need erpdb installed on
// SQLite (db::SqliteHook with erpdb::install), as the data module does.
class ErpDatabase
{
public:
    // name tells the server's databases apart: one per test program and backend.
    ErpDatabase(Backend backend, const QString& name);
    ~ErpDatabase();

    Backend backend() const { return m_backend; }
    // The connection's driver and parameters.
    QString driver() const;
    QStringList parameters() const;
    // The main SQLite file; empty on a server.
    QString mainPath() const { return m_mainPath; }
    // The database's name on the server; empty on SQLite.
    QString databaseName() const { return m_backend == Backend::PostgreSQL ? m_name : QString(); }

    // Runs statements written for both: "main." names the ERP-wide tables (norva. on a
    // server).
    void execute(const QString& sql);

private:
    Backend m_backend;
    QString m_name;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_mainPath;
};

} // namespace testsupport

// A parameterised suite once on each backend, its instances named by it.
#define VEN118_ON_EVERY_BACKEND(suite) \
    INSTANTIATE_TEST_SUITE_P(Backends, suite, \
                             ::testing::Values(testsupport::Backend::NativeSqlite, \
                                               testsupport::Backend::QtSqlite, \
                                               testsupport::Backend::PostgreSQL), \
                             [](const auto& info) { return testsupport::backendName(info.param); })
