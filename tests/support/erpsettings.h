#pragma once

#include "data/InstallationSettings.h"
#include "support/erpbackend.h"

#include <QtGlobal>

namespace testsupport {

// Installation settings pointing the data module at database: the SQLite file with
// sqliteUser, or the database on the test run's server with the user libpq's environment
// names (host and port come from there too).
inline InstallationSettings erpSettings(const ErpDatabase& database, const QString& sqliteUser)
{
    InstallationSettings settings;
    settings.driver = database.driver();
    if (database.backend() == Backend::PostgreSQL) {
        settings.databaseName = database.databaseName();
        settings.userName = qEnvironmentVariable("PGUSER");
    } else {
        settings.serverName = database.mainPath();
        settings.userName = sqliteUser;
    }
    return settings;
}

} // namespace testsupport
