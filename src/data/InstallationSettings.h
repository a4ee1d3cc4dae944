#pragma once

#include <QString>

// Where this installation's database is and how to log on to it, read from a settings
// file so that no server name or secret lives in the source. The passwords are never
// written to a log, a message or an exception.
//
// File (io::SettingsFile): [database] driver, server_name, user_name, password, role_password;
// a server reached by host adds host_name, port and database_name (driver=QPSQL).
// Path: the environment variable VEN118_SETTINGS, else <user config>/ven118/ven118.ini.
struct InstallationSettings
{
    static constexpr const char* PathVariable = "VEN118_SETTINGS";

    QString driver;
    QString serverName;
    QString userName;
    QString password;
    QString rolePassword;
    QString hostName;
    QString port;
    QString databaseName;

    // The settings file's path as the environment and the platform give it.
    static QString filePath();
    // Reads filePath(); a missing file gives empty settings. A file that cannot be read, lacks
    // the driver or server, holds an unknown setting, or holds a password others can read
    // throws io::SettingsError naming the file and the setting.
    static InstallationSettings load();
    static InstallationSettings load(const QString& path);
};
