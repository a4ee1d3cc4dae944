/*
 * Sets up a database session from a settings file in one constructor, in an order that matters.
 * The settings are found, loaded and mapped to a dialect first, then the data module is built,
 * published through the global DataModule_Library, given its language and opened. The failures it
 * foresees are turned into BatchFailure with status Unreachable, so a caller sees one exit status
 * for them.
 */
#include "batchdatabase.h"

#include "batchfailure.h"

#include "data/InstallationSettings.h"
#include "data/U_Datamodule_Library.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/io/settingserror.h"
#include "platform/lang/dispatcher.h"

#include <QFileInfo>

namespace {

[[noreturn]] void unreachable(const QString& message)
{
    throw BatchFailure(BatchFailure::Unreachable, message);
}

db::Dialect dialectOf(const InstallationSettings& settings)
{
    try {
        // An empty driver entry counts as ORACLE. A name that dialectForDriver rejects by throwing
        // ends as Unreachable, like a missing file.
        return db::dialectForDriver(settings.driver.isEmpty() ? QStringLiteral("ORACLE") : settings.driver);
    } catch (const std::exception& error) {
        unreachable(QString::fromUtf8(error.what()));
    }
}

} // namespace

BatchDatabase::BatchDatabase(const QString& settingsPath, int language)
{
    const QString path = settingsPath.isEmpty() ? InstallationSettings::filePath() : settingsPath;
    if (!QFileInfo(path).isFile())
        unreachable(
            QStringLiteral("no installation settings file %1 (set VEN118_SETTINGS or give --settings)")
                .arg(path));
    InstallationSettings settings;
    try {
        settings = InstallationSettings::load(path);
    } catch (const io::SettingsError& error) {
        unreachable(QString::fromUtf8(error.what()));
    }
    const db::Dialect dialect = dialectOf(settings);
    // SQLite would create an empty database where the file is missing.
    if (db::opensAFile(dialect) && !QFileInfo(settings.serverName).isFile())
        unreachable(QStringLiteral("database not found: %1").arg(settings.serverName));

    db::Session::defaultSession().setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    m_module = std::make_unique<TDataModule_Library>(nullptr, settings);
    DataModule_Library = m_module.get();
    m_module->siLangDispatcher_Main->setActiveLanguage(language);
    try {
        m_module->Database1->open();
        // The development database (SQLite or a server holding erpdb) takes its session user
        // from the log-on, as erp-host gives it; the firm's database knows the user it was
        // logged on with.
        if (!db::knowsLogOnUser(dialect) && !settings.userName.isEmpty()) {
            db::Query logOn;
            logOn.setDatabaseName(QString::fromLatin1(DataBaseName));
            logOn.setSql(QStringLiteral("select norva_logon(:usuario)"));
            logOn.param(QStringLiteral("usuario")).setText(settings.userName);
            logOn.execute();
        }
    } catch (const std::exception& error) {
        // A constructor that throws gets no destructor call, while m_module is still destroyed.
        // The global must be cleared here or it would point at a dead module.
        DataModule_Library = nullptr;
        unreachable(QStringLiteral("cannot log on to the database: %1").arg(QString::fromUtf8(error.what())));
    }
}

BatchDatabase::~BatchDatabase()
{
    // The body runs before m_module is destroyed, so the global is already null while the module
    // is torn down.
    DataModule_Library = nullptr;
}
