#include "hostoptions.h"
#include "plugin.h"
#include "snapshot.h"

#include "erpdb/install.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/query.h"
#include "platform/db/sqlitehook.h"
#include "platform/io/settingserror.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <exception>

namespace {

// The ERP writes its connection parameters into its own database session for the plug-in.
void writeSessionParameters(const HostOptions& options)
{
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("SERVER NAME"), options.database},
        {QStringLiteral("USER NAME"), options.user},
        {QStringLiteral("LANGUAGE"), QString::number(options.language)},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(options.company)},
    };
    db::Query insert;
    insert.setDatabaseName(QStringLiteral("ERP"));
    insert.setSql(QStringLiteral(
        "insert into norva.norva_session (name, c_value, n_value) values (:name, :value, :ordem)"));
    int order = 0;
    for (const auto& [name, value] : rows) {
        insert.param(QStringLiteral("name")).setText(QStringLiteral("*BDE*") + name);
        insert.param(QStringLiteral("value")).setText(value);
        insert.param(QStringLiteral("ordem")).setInteger(++order);
        insert.execute();
    }
}

// Runs the event loop until no window of the process is visible any more.
void waitForWindows(QApplication& application)
{
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &application, [&application] {
        for (const QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                return;
        application.quit();
    });
    poll.start(200);
    application.exec();
}

// Saves a picture of the first window the plug-in shows, then closes its windows.
void snapshot(const QString& path)
{
    QApplication::processEvents();
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto shown = std::find_if(windows.begin(), windows.end(),
                                    [](QWidget* w) { return w->isVisible(); });
    if (shown == windows.end())
        throw std::runtime_error("the plug-in showed no window");
    saveSnapshot((*shown)->grab().toImage(), path);
    std::printf("erp-host: \"%s\" saved as %s\n", qPrintable((*shown)->windowTitle()), qPrintable(path));
    for (QWidget* window : windows)
        window->close();
}

int run(const HostOptions& options, QApplication& application)
{
    // SQLite would create an empty database for a mistyped name, and the report would then
    // fail on its first table with nobody told why. A server names its database itself.
    if (db::opensAFile(db::dialectForDriver(options.driver)) && !QFileInfo(options.database).isFile())
        throw std::runtime_error("no database file " + options.database.toStdString()
                                 + " (erp-demo-db DIR creates one)");
    db::Connection connection;
    connection.setName(QStringLiteral("ERP"));
    connection.setDriver(options.driver);
    connection.setParameters(
        {QStringLiteral("DATABASE NAME=") + options.database, QStringLiteral("USER NAME=") + options.user,
         QStringLiteral("HOST NAME=") + options.hostName, QStringLiteral("PORT=") + options.port,
         QStringLiteral("PASSWORD=") + options.password});
    {
        // The plug-in prepares the connections it opens itself; this one is the host's.
        const db::SqliteHook erpDatabase(erpdb::install);
        connection.open();
    }
    db::Query logOn;
    logOn.setDatabaseName(QStringLiteral("ERP"));
    logOn.setSql(QStringLiteral("select norva_logon(:usuario)"));
    logOn.param(QStringLiteral("usuario")).setText(options.user);
    logOn.execute();
    // The ERP works in its session's current company; the plug-in inherits it.
    logOn.setSql(QStringLiteral("select norva_pkg_norva_set_empresa(:empresa)"));
    logOn.param(QStringLiteral("empresa")).setFloat(options.company);
    logOn.execute();
    writeSessionParameters(options);

    Plugin plugin(options.plugin);
    plugin.DBSync(0, connection.handle(), 0);
    plugin.Ex_F_RConferenciaExpedicaoRastreio(0, options.modeless ? 0 : 1);
    if (!options.snapshot.isEmpty())
        snapshot(options.snapshot);
    else if (options.modeless)
        waitForWindows(application);
    plugin.LibExit();
    plugin.unload();
    connection.close();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    HostOptions options;
    try {
        options = HostOptions::parse(argc, argv);
    } catch (const io::SettingsError& error) {
        std::fprintf(stderr, "erp-host: %s\n", error.what());
        return 3;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "erp-host: %s\n%s", error.what(), qPrintable(HostOptions::usage()));
        return 2;
    }
    if (options.help) {
        std::printf("%s", qPrintable(HostOptions::usage()));
        return 0;
    }

    QApplication application(argc, argv);
    try {
        return run(options, application);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "erp-host: %s\n", error.what());
        return 1;
    }
}
