/*
 * Turns the command line and the installation settings into one HostOptions value. parse walks the
 * arguments first, then lets the settings fill in a database and user the command line left empty;
 * for a server the settings also supply driver, host, port and password. Failures leave parse as
 * exceptions, those of the settings file as io::SettingsError, so that main can give them an exit
 * status of their own. usage holds the text main prints for --help and after a bad command line.
 */
#include "hostoptions.h"

#include "data/InstallationSettings.h"
#include "platform/db/dialect.h"
#include "platform/io/settingserror.h"

#include <QFileInfo>
#include <QStringList>

#include <stdexcept>

namespace {

// Converts the whole text or throws: toInt rejects "2x" and an empty text, and both bounds are
// themselves accepted. With --language's range of 1 to 3, "3" gives 3 and "4" throws.
int number(const QString& option, const QString& value, int low, int high)
{
    bool isNumber = false;
    const int result = value.toInt(&isNumber);
    // The user's text goes into the message last, so a "%1" inside it is not taken for a
    // placeholder.
    if (!isNumber || result < low || result > high)
        throw std::runtime_error(QStringLiteral("%1 takes a number from %2 to %3, not \"%4\"")
                                     .arg(option)
                                     .arg(low)
                                     .arg(high)
                                     .arg(value)
                                     .toStdString());
    return result;
}

} // namespace

HostOptions HostOptions::parse(int argc, char* argv[])
{
    HostOptions options;
    options.plugin = QStringLiteral(VEN118_PLUGIN_PATH);
    // The environment gives the default path; a --settings option replaces it.
    QString settingsPath = qEnvironmentVariable("VEN118_SETTINGS");
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    for (int i = 0; i < arguments.size(); ++i) {
        // Refers to the option's own element, so messages still name the option after value() has
        // moved i on.
        const QString& argument = arguments[i];
        // Advancing i makes the loop skip the value: in "--company 7 --modeless", i goes from 0 to
        // 1 here and the loop continues at 2.
        auto value = [&]() -> QString {
            if (i + 1 >= arguments.size())
                throw std::runtime_error(argument.toStdString() + " needs a value");
            return arguments[++i];
        };
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            options.help = true;
        else if (argument == QLatin1String("--modeless"))
            options.modeless = true;
        else if (argument == QLatin1String("--settings"))
            settingsPath = value();
        else if (argument == QLatin1String("--database"))
            options.database = value();
        else if (argument == QLatin1String("--user"))
            options.user = value();
        else if (argument == QLatin1String("--plugin"))
            options.plugin = value();
        else if (argument == QLatin1String("--snapshot"))
            options.snapshot = value();
        else if (argument == QLatin1String("--language"))
            options.language = number(argument, value(), 1, 3);
        else if (argument == QLatin1String("--company"))
            options.company = number(argument, value(), 1, 999);
        else
            throw std::runtime_error("unknown option " + argument.toStdString());
    }
    // Returns before the settings are read, so help needs no usable settings file. The loop has
    // run to its end by then, so an unknown option beside --help still throws.
    if (options.help)
        return options;
    // A modal report returns after its window has closed, which would leave nothing to take a
    // picture of.
    if (!options.snapshot.isEmpty())
        options.modeless = true;

    if (!settingsPath.isEmpty()) {
        // The plug-in's own reader, so the host refuses the files the plug-in refuses.
        if (!QFileInfo(settingsPath).isFile())
            throw io::SettingsError("no installation settings file " + settingsPath.toStdString());
        // For a missing file load returns empty settings instead of throwing, hence the isFile
        // check before it.
        const InstallationSettings settings = InstallationSettings::load(settingsPath);
        const bool server = db::reachedByHost(db::dialectForDriver(settings.driver));
        // Without a server, driver keeps its default "SQLITE", and host, port and password stay
        // empty, whatever the settings hold.
        if (server) {
            options.driver = settings.driver;
            options.hostName = settings.hostName;
            options.port = settings.port;
            options.password = settings.password;
        }
        // The command line wins. Otherwise a server's database comes from database_name and a
        // local one from server_name.
        if (options.database.isEmpty())
            options.database = server ? settings.databaseName : settings.serverName;
        if (options.user.isEmpty())
            options.user = settings.userName;
    }
    // An empty user is let through; an empty database is not.
    if (options.database.isEmpty())
        throw std::runtime_error("no database: give --database or --settings");
    return options;
}

QString HostOptions::usage()
{
    // The ranges, defaults and exit statuses in this text are written out by hand, so a change in
    // parse, HostOptions or main has to be repeated here.
    return QStringLiteral(
        "usage: erp-host [options]\n"
        "Stands in for the ERP: opens its connection to the ERP database, writes its\n"
        "connection parameters into its database session, loads the VEN118 plug-in, binds it\n"
        "to the connection, opens the report and unloads the plug-in when it closes.\n"
        "\n"
        "  --settings FILE   installation settings (default: $VEN118_SETTINGS); gives the\n"
        "                    database and user when the options below do not; with\n"
        "                    driver=QPSQL, the PostgreSQL server holding the ERP database\n"
        "  --database PATH   the ERP database's main file (on a server: its name)\n"
        "  --user NAME       the database user\n"
        "  --language N      1 Portuguese (default), 2 Spanish, 3 English\n"
        "  --company N       the default company (default 1)\n"
        "  --modeless        open the report modeless and wait until its window closes\n"
        "                    (default: modal)\n"
        "  --snapshot FILE   open the report modeless, save a picture of its window as FILE\n"
        "                    (PNG) and close it: a look at the report without a display\n"
        "  --plugin PATH     the plug-in library (default: the one built with erp-host)\n"
        "  --help            this text\n"
        "Exit status: 0 done, 1 failed, 2 bad command line, 3 settings file unusable.\n");
}
