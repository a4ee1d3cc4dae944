/*
 * Builds a throwaway ERP database and hands out what is needed to connect to it. The constructor
 * either recreates a server database or fills a temporary folder with SQLite files; driver(),
 * parameters() and execute() then branch on the same stored backend. Both SQLite backends share
 * driver and file, and differ only in one extra parameter.
 */
#include "support/erpbackend.h"

#include "erpdb/install.h"
#include "erpdb/pglink.h"
#include "erpdb/postgresschema.h"
#include "erpdb/schema.h"
#include "erpdb/statement.h"
#include "support/postgresserver.h"

#include <QTemporaryDir>

#include <stdexcept>

namespace testsupport {

const char* backendName(Backend backend)
{
    switch (backend) {
    case Backend::NativeSqlite:
        return "NativeSqlite";
    case Backend::QtSqlite:
        return "QtSqlite";
    case Backend::PostgreSQL:
        return "PostgreSQL";
    }
    return "";
}

ErpDatabase::ErpDatabase(Backend backend, const QString& name)
    : m_backend(backend)
    , m_name(name.toLower())
{
    if (backend == Backend::PostgreSQL) {
        recreateDatabase(m_name);
        erpdb::PgLink link("dbname=" + m_name.toStdString());
        erpdb::createPostgresTables(link, "");
        erpdb::createPostgresIndexes(link);
        return;
    }
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid())
        throw std::runtime_error("no temporary folder");
    m_mainPath = QString::fromStdString(erpdb::createDatabase(m_dir->path().toStdString()));
}

// Defined here because the unique_ptr needs QTemporaryDir complete, and the header only declares
// it. Destroying m_dir removes the SQLite folder.
ErpDatabase::~ErpDatabase() = default;

QString ErpDatabase::driver() const
{
    return m_backend == Backend::PostgreSQL ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
}

QStringList ErpDatabase::parameters() const
{
    switch (m_backend) {
    case Backend::NativeSqlite:
        return {QStringLiteral("SERVER NAME=") + m_mainPath};
    case Backend::QtSqlite:
        return {QStringLiteral("SERVER NAME=") + m_mainPath, QStringLiteral("NATIVE SQLITE=FALSE")};
    case Backend::PostgreSQL:
        break;
    }
    return {QStringLiteral("DATABASE NAME=") + m_name};
}

void ErpDatabase::execute(const QString& sql)
{
    if (m_backend == Backend::PostgreSQL) {
        QString text = sql;
        // A plain text replacement: main.item becomes norva.item, but "main." inside a string
        // literal changes too.
        text.replace(QLatin1String("main."), QLatin1String("norva."));
        erpdb::PgLink("dbname=" + m_name.toStdString()).execute(text.toStdString());
        return;
    }
    sqlite3* handle = nullptr;
    sqlite3_open(m_mainPath.toUtf8().constData(), &handle);
    // Closes the handle even when install or execute throws.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> owner(handle, &sqlite3_close);
    erpdb::install(handle);
    erpdb::execute(handle, sql.toStdString());
}

} // namespace testsupport
