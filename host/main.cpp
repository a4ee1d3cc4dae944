#include "hostoptions.h"
#include "plugin.h"

#include "erpdb/clienthook.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <exception>

namespace {

// The ERP writes its connection parameters into its own database session for the plug-in.
void writeSessionParameters(const HostOptions &options)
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
    for (const auto &[name, value] : rows) {
        insert.param(QStringLiteral("name")).setText(QStringLiteral("*BDE*") + name);
        insert.param(QStringLiteral("value")).setText(value);
        insert.param(QStringLiteral("ordem")).setInteger(++order);
        insert.execute();
    }
}

// Runs the event loop until no window of the process is visible any more.
void waitForWindows(QApplication &application)
{
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &application, [&application] {
        for (const QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible())
                return;
        application.quit();
    });
    poll.start(200);
    application.exec();
}

int run(const HostOptions &options, QApplication &application)
{
    erpdb::useWithDatabaseClient();
    db::Connection connection;
    connection.setName(QStringLiteral("ERP"));
    connection.setDriver(QStringLiteral("SQLITE"));
    connection.setParameters({QStringLiteral("DATABASE NAME=") + options.database,
                              QStringLiteral("USER NAME=") + options.user});
    connection.open();
    writeSessionParameters(options);

    Plugin plugin(options.plugin);
    plugin.DBSync(0, connection.handle(), 0);
    plugin.Ex_F_RConferenciaExpedicaoRastreio(0, options.modeless ? 0 : 1);
    if (options.modeless)
        waitForWindows(application);
    plugin.LibExit();
    plugin.unload();
    connection.close();
    return 0;
}

}

int main(int argc, char *argv[])
{
    HostOptions options;
    try {
        options = HostOptions::parse(argc, argv);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "erp-host: %s\n%s", error.what(), qPrintable(HostOptions::help()));
        return 2;
    }
    if (options.help) {
        std::printf("%s", qPrintable(HostOptions::help()));
        return 0;
    }

    QApplication application(argc, argv);
    try {
        return run(options, application);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "erp-host: %s\n", error.what());
        return 1;
    }
}
