/*
 * Finds the settings file, reads its [database] section and checks it before handing the values
 * out. The driver is settled first because it decides which other settings are required:
 * database_name for a server reached by host, server_name for the rest. Problems go through the
 * file's fail, which names the section and the setting.
 */
#include "data/InstallationSettings.h"

#include "platform/db/dialect.h"
#include "platform/io/settingsfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Plain characters, not a QString: the module may read its settings while the plug-in's
// statics are still being initialised.
constexpr char kSection[] = "database";

// The settings load accepts. A new setting must be added here too, or files that use it are
// refused; the error message lists them in this order.
const char* const kKeys[] = {"driver",        "server_name", "user_name", "password",
                             "role_password", "host_name",   "port",      "database_name"};

// A value of blanks counts as missing, but an accepted one is returned untrimmed.
QString required(const io::SettingsFile& file, const QString& key)
{
    const QString section = QString::fromLatin1(kSection);
    const QString value = file.value(section, key).value_or(QString());
    if (value.trimmed().isEmpty())
        file.fail(section, key, QStringLiteral("is missing or empty"));
    return value;
}

// Digits only: the driver would read "abc" as port 0 and "5432x" as 5432.
bool isPort(const QString& text)
{
    // Also refuses a sign, which toInt would accept: "+5432" fails here.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    // Covers what the digit test lets through: an empty text and a number too large for int leave
    // ok false, while "0" and "65536" fail the range.
    bool ok = false;
    const int port = text.toInt(&ok);
    return ok && port >= 1 && port <= 65535;
}

} // namespace

QString InstallationSettings::filePath()
{
    // A variable that is set but empty counts as not set.
    const QString fromEnvironment = qEnvironmentVariable(PathVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("ven118/ven118.ini"));
}

InstallationSettings InstallationSettings::load()
{
    return load(filePath());
}

InstallationSettings InstallationSettings::load(const QString& path)
{
    // Without a file the caller gets these empty settings and no error, so an empty driver is how
    // it can tell.
    InstallationSettings settings;
    if (!QFileInfo::exists(path))
        return settings;
    const io::SettingsFile file = io::SettingsFile::read(path);
    const QString section = QString::fromLatin1(kSection);
    QStringList known;
    for (const char* key : kKeys)
        known << QString::fromLatin1(key);
    // Unknown names are refused before any value is read, so a misspelt "pasword" is reported
    // instead of leaving the password silently empty.
    for (const QString& key : file.keys(section)) {
        if (!known.contains(key))
            file.fail(section, key,
                      QStringLiteral("is not a setting of this file (%1 are)")
                          .arg(known.join(QStringLiteral(", "))));
    }
    settings.driver = required(file, QStringLiteral("driver"));
    try {
        // Called for its exception alone; the result is dropped. Past this point the driver is
        // known to map to a dialect.
        db::dialectForDriver(settings.driver);
    } catch (const std::exception&) {
        file.fail(section, QStringLiteral("driver"),
                  QStringLiteral("is \"%1\", which names no driver this module knows (QSQLITE, QPSQL, QOCI)")
                      .arg(settings.driver));
    }
    // A server reached by host names its database there; the others by server name.
    const bool byHost = db::reachedByHost(db::dialectForDriver(settings.driver));
    // For a server reached by host, server_name is optional and may come back empty.
    settings.serverName = byHost ? file.value(section, QStringLiteral("server_name")).value_or(QString())
                                 : required(file, QStringLiteral("server_name"));
    settings.userName = file.value(section, QStringLiteral("user_name")).value_or(QString());
    settings.password = file.value(section, QStringLiteral("password")).value_or(QString());
    settings.rolePassword = file.value(section, QStringLiteral("role_password")).value_or(QString());
    settings.hostName = file.value(section, QStringLiteral("host_name")).value_or(QString());
    settings.port = file.value(section, QStringLiteral("port")).value_or(QString());
    // An empty port is allowed. The check does not depend on the driver, so a bad port is refused
    // even where no server is used.
    if (!settings.port.isEmpty() && !isPort(settings.port))
        file.fail(section, QStringLiteral("port"),
                  QStringLiteral("is \"%1\", not a port number from 1 to 65535").arg(settings.port));
    // The mirror image of server_name: required for a server reached by host, optional otherwise.
    settings.databaseName = byHost ? required(file, QStringLiteral("database_name"))
                                   : file.value(section, QStringLiteral("database_name")).value_or(QString());
    // Refused rather than warned about: a warning is read by nobody in a nightly job, and
    // ssh and libpq likewise ignore key and password files that others can read.
    if (file.readableByOthers() && !(settings.password.isEmpty() && settings.rolePassword.isEmpty()))
        file.fail(section,
                  settings.password.isEmpty() ? QStringLiteral("role_password") : QStringLiteral("password"),
                  QStringLiteral(
                      "is in a file other users can read; make it readable by its owner only: chmod 600 %1")
                      .arg(path));
    // Reached after the checks above have passed; a file that fails one yields an exception, not
    // partly filled settings.
    return settings;
}
