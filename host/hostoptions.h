#pragma once

#include <QString>

// What erp-host was asked to do, from its command line and the installation settings.
struct HostOptions
{
    // "SQLITE" unless the settings name a server's driver (QPSQL).
    QString driver = QStringLiteral("SQLITE");
    // The main file of an SQLite database, or a server's database name.
    QString database;
    QString user;
    // A server's host (or socket folder), port and the user's password, from the settings.
    QString hostName;
    QString port;
    QString password;
    QString plugin;
    QString snapshot;
    int language = 1;
    int company = 1;
    bool modeless = false;
    bool help = false;

    // Reads the command line; throws io::SettingsError for a settings file the plug-in would
    // refuse too, std::runtime_error for a bad option or value.
    static HostOptions parse(int argc, char* argv[]);
    static QString usage();
};
