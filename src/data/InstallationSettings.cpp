#include "data/InstallationSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

QString InstallationSettings::filePath()
{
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

InstallationSettings InstallationSettings::load(const QString &path)
{
    InstallationSettings settings;
    if (!QFileInfo::exists(path))
        return settings;
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("database"));
    settings.driver = file.value(QStringLiteral("driver")).toString();
    settings.serverName = file.value(QStringLiteral("server_name")).toString();
    settings.userName = file.value(QStringLiteral("user_name")).toString();
    settings.password = file.value(QStringLiteral("password")).toString();
    settings.rolePassword = file.value(QStringLiteral("role_password")).toString();
    settings.hostName = file.value(QStringLiteral("host_name")).toString();
    settings.port = file.value(QStringLiteral("port")).toString();
    settings.databaseName = file.value(QStringLiteral("database_name")).toString();
    return settings;
}
