// Times how soon the report gives control back when the user stops it, in the plug-in loaded as
// erp-host loads it, on a demo database:
//   stop_bench DEMO_DIR START END WHAT [--after MS] [--shot PNG]
// START and END (dd/MM/yyyy) set the report window's period, in the analytic layout. WHAT:
//   count    Esc in the preview while it counts the pages
//   cancel   "Cancelar" in the progress window while the preview writes a PDF file
//   esc      Esc in the progress window while the preview writes a PDF file
//   query    Esc in the report window while its analytic query runs. While the window runs
//            the query on the GUI thread the key waits for the query, and the figure says so;
//            once the query runs off the GUI thread, the same run measures the stop.
// The key (or click) is posted from another thread MS ms (default 1000) into the step, as input
// from the window system arrives: the GUI thread sees it at its next turn of the event loop.
// Control is back when the event loop turns with no busy cursor and no preview or progress
// window left of the step. Printed: key to control back, the longest the GUI thread went
// without a turn of its event loop in that time, peak RSS, and for the PDF whether the older
// file is byte for byte the same and what else is in its folder. Run it with
// QT_QPA_PLATFORM=offscreen or under Xvfb; --shot saves pictures of the windows of the step.
#include "erpsession.h"
#include "hostoptions.h"
#include "plugin.h"

#include "platform/ui/printdialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <stdexcept>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration span)
{
    return std::chrono::duration<double>(span).count();
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

QWidget* shownWindow(const char* name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == QLatin1String(name))
            return window;
    return nullptr;
}

// The print dialog's answer: a PDF file at the path given.
class PdfFile final : public ui::PrintDialogs
{
public:
    explicit PdfFile(QString path)
        : m_path(std::move(path))
        , m_previous(replace(this))
    {}
    ~PdfFile() override { replace(m_previous); }
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    bool choosePrinter(QPrinter& printer, const ui::PrintSetup&) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_path);
        return true;
    }

private:
    QString m_path;
    PrintDialogs* m_previous;
};

// Presses Esc on a widget, or clicks a button, from a thread of its own a while after arm(), as
// the window system's input arrives: the GUI thread takes it at its next turn of the event loop,
// and drops it when the widget is gone by then. The moment it was posted is kept.
class LateInput
{
public:
    ~LateInput()
    {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void arm(QObject* target, bool click, std::chrono::milliseconds after)
    {
        const QPointer<QObject> guarded(target);
        m_thread = std::thread([this, guarded, click, after] {
            std::unique_lock lock(m_mutex);
            if (m_wake.wait_for(lock, after, [this] { return m_quit; }))
                return;
            m_posted = Clock::now();
            m_done = true;
            QMetaObject::invokeMethod(
                qApp, [guarded, click] { deliver(guarded, click); }, Qt::QueuedConnection);
        });
    }

    bool armed() const { return m_thread.joinable(); }
    // When the input was posted, once it was.
    std::optional<Clock::time_point> posted() const
    {
        std::lock_guard lock(m_mutex);
        return m_done ? std::optional(m_posted) : std::nullopt;
    }

private:
    static void deliver(const QPointer<QObject>& target, bool click)
    {
        if (!target)
            return;
        if (click) {
            QMetaObject::invokeMethod(target, "click");
            return;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    }

    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_quit = false;
    bool m_done = false;
    Clock::time_point m_posted;
};

struct Options
{
    QString demo;
    QDate start;
    QDate end;
    QString what;
    int afterMs = 1000;
    QString shot;
};

Options parse(const QStringList& arguments)
{
    if (arguments.size() < 5)
        throw std::runtime_error("usage: stop_bench DEMO_DIR START END count|cancel|esc|query [--after MS] "
                                 "[--shot PNG]");
    Options options;
    options.demo = arguments[1];
    options.start = QDate::fromString(arguments[2], QStringLiteral("dd/MM/yyyy"));
    options.end = QDate::fromString(arguments[3], QStringLiteral("dd/MM/yyyy"));
    options.what = arguments[4];
    for (int index = 5; index + 1 < arguments.size(); index += 2) {
        if (arguments[index] == QLatin1String("--after"))
            options.afterMs = arguments[index + 1].toInt();
        else if (arguments[index] == QLatin1String("--shot"))
            options.shot = arguments[index + 1];
    }
    const QStringList steps{QStringLiteral("count"), QStringLiteral("cancel"), QStringLiteral("esc"),
                            QStringLiteral("query")};
    if (!options.start.isValid() || !options.end.isValid() || !steps.contains(options.what))
        throw std::runtime_error("bad period or step");
    return options;
}

void save(QWidget* window, const QString& path)
{
    if (window->grab().save(path))
        std::printf("picture of %s saved as %s\n", qPrintable(window->objectName()), qPrintable(path));
}

// One stop, watched from the GUI thread at every turn of its event loop.
class Stop
{
public:
    Stop(const Options& options, QWidget& reportWindow)
        : m_options(options)
        , m_reportWindow(reportWindow)
    {
        m_turns.setTimerType(Qt::PreciseTimer);
        m_turns.setInterval(1);
        QObject::connect(&m_turns, &QTimer::timeout, &m_turns, [this] { turn(); });
    }

    // Clicks "Visualiza" and turns the event loop until control is back, or ten minutes.
    bool run(QAbstractButton& view)
    {
        m_turns.start();
        m_lastTurn = Clock::now();
        if (m_options.what == QLatin1String("query")) {
            m_step = QStringLiteral("the analytic query");
            m_input.arm(QApplication::focusWidget() ? QApplication::focusWidget() : &m_reportWindow, false,
                        std::chrono::milliseconds(m_options.afterMs));
        }
        view.click();
        QElapsedTimer waited;
        waited.start();
        while (!m_back && waited.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        m_turns.stop();
        return m_back.has_value();
    }

    void print() const
    {
        const std::optional<Clock::time_point> key = m_input.posted();
        if (!key || !m_back) {
            std::printf("%s: %s\n", qPrintable(m_options.what),
                        key ? "no control back within ten minutes" : "the input was never posted");
            return;
        }
        std::printf("%s: %s %d ms into %s; control back after %.3f s; longest without an event-loop turn "
                    "%.3f s; peak RSS %.0f MB\n",
                    qPrintable(m_options.what),
                    m_options.what == QLatin1String("cancel") ? "\"Cancelar\" clicked" : "Esc pressed",
                    m_options.afterMs, qPrintable(m_step), seconds(*m_back - *key), seconds(m_longestGap),
                    peakMegabytes());
        if (!m_state.isEmpty())
            std::printf("%s: %s\n", qPrintable(m_options.what), qPrintable(m_state));
    }

private:
    bool exporting() const
    {
        return m_options.what == QLatin1String("cancel") || m_options.what == QLatin1String("esc");
    }

    void turn()
    {
        const Clock::time_point now = Clock::now();
        const std::optional<Clock::time_point> key = m_input.posted();
        if (key)
            m_longestGap = std::max(m_longestGap, now - std::max(m_lastTurn, *key));
        m_lastTurn = now;
        QWidget* preview = shownWindow("F_Preview");
        QWidget* progress = shownWindow("F_PreviewProgress");
        if (preview)
            m_lastStatus = preview->findChild<QLabel*>(QStringLiteral("L_Status"))->text();
        if (progress)
            m_lastProgress = progress->findChild<QLabel*>(QStringLiteral("L_Progresso"))->text();
        if (key && !m_back && controlIsBack(preview, progress)) {
            m_back = now;
            describe(preview);
            if (preview && !m_options.shot.isEmpty())
                save(preview,
                     QString(m_options.shot).replace(QLatin1String(".png"), QLatin1String("-after.png")));
            if (preview)
                QTimer::singleShot(0, preview, [preview] { preview->close(); });
            return;
        }
        if (progress && !m_options.shot.isEmpty() && !m_shot) {
            auto* bar = progress->findChild<QProgressBar*>(QStringLiteral("PB_Progresso"));
            if (bar->value() > bar->maximum() / 50) {
                m_shot = true;
                save(progress, m_options.shot);
                save(preview,
                     QString(m_options.shot).replace(QLatin1String(".png"), QLatin1String("-preview.png")));
            }
        }
        if (m_input.armed() || !preview)
            return;
        if (m_options.what == QLatin1String("count")
            && m_lastStatus.startsWith(QLatin1String("Calculando"))) {
            m_step = QStringLiteral("the page count");
            if (!m_options.shot.isEmpty())
                save(preview, m_options.shot);
            m_input.arm(preview->findChild<QWidget*>(QStringLiteral("NumEdit1")), false,
                        std::chrono::milliseconds(m_options.afterMs));
        } else if (exporting() && !progress && !m_printing
                   && m_lastStatus.startsWith(QStringLiteral("Página"))) {
            m_printing = true;
            auto* print = preview->findChild<QAbstractButton*>(QStringLiteral("B_Imprime"));
            QTimer::singleShot(0, print, [print] { print->click(); });
        } else if (exporting() && progress) {
            m_step = QStringLiteral("the PDF export");
            if (m_options.what == QLatin1String("cancel"))
                m_input.arm(progress->findChild<QAbstractButton*>(QStringLiteral("B_Cancelar")), true,
                            std::chrono::milliseconds(m_options.afterMs));
            else
                m_input.arm(progress, false, std::chrono::milliseconds(m_options.afterMs));
        }
    }

    // The event loop turns with no busy cursor, and the window of the step is gone: the preview
    // after the count, the progress window after the export. A query stopped, or run to its
    // end, gives control back once nothing is busy.
    bool controlIsBack(QWidget* preview, QWidget* progress) const
    {
        if (QApplication::overrideCursor() != nullptr || progress != nullptr)
            return false;
        if (exporting())
            return preview != nullptr;
        return m_options.what == QLatin1String("query") || preview == nullptr;
    }

    void describe(QWidget* preview)
    {
        if (exporting()) {
            m_state = QStringLiteral("progress window's last text \"%1\"; preview %2")
                          .arg(m_lastProgress, QLatin1String(preview ? "open" : "closed"));
        } else {
            m_state = QStringLiteral("preview %1, its last status \"%2\"; report window %3")
                          .arg(QLatin1String(preview ? "open" : "closed"), m_lastStatus,
                               QLatin1String(m_reportWindow.isVisible() ? "open" : "closed"));
        }
    }

    const Options& m_options;
    QWidget& m_reportWindow;
    QTimer m_turns;
    LateInput m_input;
    QString m_step = QStringLiteral("the step");
    bool m_printing = false;
    bool m_shot = false;
    Clock::time_point m_lastTurn;
    Clock::duration m_longestGap{};
    std::optional<Clock::time_point> m_back;
    QString m_lastStatus;
    QString m_lastProgress;
    QString m_state;
};

// The older file's bytes: a stand-in with a PDF's first line, which a finished export replaces.
QByteArray olderFile()
{
    QByteArray bytes("%PDF-1.4\n% the older file\n");
    for (int index = 0; index < 4096; ++index)
        bytes.append(char(index * 7 % 251));
    return bytes;
}

int run(const Options& options)
{
    const QString settings = QDir(options.demo).filePath(QStringLiteral("ven118.ini"));
    qputenv("VEN118_SETTINGS", settings.toUtf8());
    QByteArray program("stop_bench"), modeless("--modeless");
    char* arguments[] = {program.data(), modeless.data(), nullptr};
    const HostOptions host = HostOptions::parse(2, arguments);

    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("relatorio.pdf"));
    {
        QFile older(pdf);
        if (!older.open(QIODevice::WriteOnly) || older.write(olderFile()) < 0)
            throw std::runtime_error("cannot write the older file");
    }
    const PdfFile answer(pdf);

    const ErpSession session(host);
    Plugin plugin(host.plugin);
    plugin.DBSync(0, session.handle(), 0);
    plugin.Ex_F_RConferenciaExpedicaoRastreio(0, 0);
    QWidget* window = shownWindow("F_RConferenciaExpedicaoRastreio");
    if (window == nullptr)
        throw std::runtime_error("the report window did not show");
    window->findChild<QDateEdit*>(QStringLiteral("dtInicial"))->setDate(options.start);
    window->findChild<QDateEdit*>(QStringLiteral("dtFinal"))->setDate(options.end);
    window->findChild<QAbstractButton*>(QStringLiteral("rgopcaoVisualizacao_1"))->click();

    Stop stop(options, *window);
    stop.run(*window->findChild<QAbstractButton*>(QStringLiteral("B_Visualiza")));
    stop.print();
    if (options.what == QLatin1String("cancel") || options.what == QLatin1String("esc")) {
        QFile file(pdf);
        const bool same = file.open(QIODevice::ReadOnly) && file.readAll() == olderFile();
        const QStringList beside =
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        std::printf("older PDF byte for byte the same: %s; files in its folder: %s\n", same ? "yes" : "NO",
                    qPrintable(beside.join(QStringLiteral(", "))));
    }
    for (QWidget* shown : QApplication::topLevelWidgets())
        shown->close();
    QCoreApplication::processEvents();
    plugin.LibExit();
    plugin.unload();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    try {
        return run(parse(QCoreApplication::arguments()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "stop_bench: %s\n", error.what());
        return 1;
    }
}
