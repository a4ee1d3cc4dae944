#pragma once

#include <QString>

/// What erp-host was asked to do, from its command line and the installation settings.
struct HostOptions
{
    QString database;
    QString user;
    QString plugin;
    QString snapshot;
    int language = 1;
    int company = 1;
    bool modeless = false;
    bool help = false;

    /// Reads the command line; throws std::runtime_error for a bad option or value.
    static HostOptions parse(int argc, char *argv[]);
    static QString usage();
};
