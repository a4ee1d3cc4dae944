/*
 * Parses the options, starts Qt and lets run take the plug-in through its life: session, load,
 * DBSync, report, LibExit, unload. The report entry blocks while its window is modal; for a
 * modeless one, run itself waits for the windows or takes the snapshot. Failures arrive as
 * exceptions, and main turns them into exit statuses.
 */
#include "erpsession.h"
#include "hostoptions.h"
#include "plugin.h"
#include "snapshot.h"

#include "platform/io/settingserror.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <exception>

namespace {

// Runs the event loop until no window of the process is visible any more.
void waitForWindows(QApplication& application)
{
    // Looks every 200 ms. Hidden top-level widgets do not count, so the plug-in's hidden main
    // window does not keep the loop running.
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
    // Lets the events queued by showing the window be handled before its picture is taken.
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
    // Declared before plugin and so destroyed after it: when a later step throws, the library is
    // unloaded while the connection still exists.
    const ErpSession session(options);
    Plugin plugin(options.plugin);
    plugin.DBSync(0, session.handle(), 0);
    plugin.Ex_F_RConferenciaExpedicaoRastreio(0, options.modeless ? 0 : 1);
    if (!options.snapshot.isEmpty())
        snapshot(options.snapshot);
    else if (options.modeless)
        waitForWindows(application);
    // Has to come before unload, which closes the library and clears this pointer.
    plugin.LibExit();
    plugin.unload();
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

    // Must exist before the plug-in loads: its load-time code creates widgets, and would make a
    // QApplication of its own if it found none.
    QApplication application(argc, argv);
    try {
        return run(options, application);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "erp-host: %s\n", error.what());
        return 1;
    }
}
