// ven118-pdf: writes the VEN118 report as a PDF file from the command line, for jobs that
// run without anyone at the screen.
#include "batchdatabase.h"
#include "batchfailure.h"
#include "batchoptions.h"
#include "batchprogress.h"
#include "batchreport.h"
#include "signalstop.h"

#include "platform/exec/cancelled.h"
#include "platform/io/atomicfile.h"
#include "platform/io/temporaries.h"
#include "platform/ui/clock.h"
#include "platform/ui/exceptionhook.h"

#include <QFile>
#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <stdexcept>

namespace {

// What escapes an event handler goes to standard error; there is no one to click a box.
class StandardErrorHook : public ui::ExceptionHook
{
public:
    void handle(QObject*, const std::exception& error) override
    {
        std::fprintf(stderr, "ven118-pdf: %s\n", error.what());
    }
};

int fail(const BatchFailure& failure)
{
    std::fprintf(stderr, "ven118-pdf: %s\n", failure.what());
    if (failure.status() == BatchFailure::Usage)
        std::fprintf(stderr, "ven118-pdf --help lists the options\n");
    return failure.status();
}

// The status a shell gives a program ended by the signal, so a job sees it was stopped; the
// program itself ends in order, its older file as it was.
int stopped(int signal, const QString& output)
{
    std::fprintf(stderr, "ven118-pdf: stopped by %s; %s is left as it was\n",
                 signal == SIGINT ? "SIGINT" : "SIGTERM", qPrintable(output));
    return 128 + signal;
}

// Bytes that are no text in the system's encoding would reach a file name changed (each
// stray byte read as U+FFFD), and the file would be written under a name nobody gave.
void refuseUndecodable(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray given(argv[i]);
        if (QFile::encodeName(QFile::decodeName(given)) == given)
            continue;
        QString shown;
        for (const char c : given) {
            const auto byte = static_cast<unsigned char>(c);
            shown += byte >= 0x20 && byte < 0x7f ? QString(QLatin1Char(c))
                                                 : QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
        }
        throw std::runtime_error(
            QStringLiteral("the argument \"%1\" is not text in the system's encoding; give names as text")
                .arg(shown)
                .toStdString());
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // Before any thread starts, so that every thread leaves the signals to it.
    const SignalStop stop;
    // Fonts need a GUI application, a nightly job has no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // A job stopped by its scheduler leaves no half-written file beside its target.
    io::Temporaries::removeOnTermination();

    BatchOptions options;
    try {
        refuseUndecodable(argc, argv);
        options = BatchOptions::parse(QCoreApplication::arguments(), ui::now().date());
    } catch (const std::exception& error) {
        return fail(BatchFailure(BatchFailure::Usage, QString::fromUtf8(error.what())));
    }
    if (options.help) {
        std::printf("%s", qPrintable(BatchOptions::usage()));
        return 0;
    }
    // Refused before the database is reached: the PDF would only replace it at the end.
    try {
        io::AtomicFile::checkTarget(options.output);
    } catch (const std::exception& error) {
        return fail(BatchFailure(BatchFailure::Usage, QString::fromUtf8(error.what())));
    }

    StandardErrorHook hook;
    ui::ExceptionHook::replace(&hook);
    int status = 0;
    try {
        const BatchDatabase database(options.settings, options.language);
        BatchProgress progress(stderr);
        const BatchReport::Result result = BatchReport::write(options, &progress, stop.token());
        progress.finish();
        if (options.format == BatchOptions::Format::Xlsx)
            std::printf("ven118-pdf: wrote %s (%d %s)\n", qPrintable(result.path), result.rows,
                        result.rows == 1 ? "row" : "rows");
        else
            std::printf("ven118-pdf: wrote %s (%d %s, %d %s)\n", qPrintable(result.path), result.pages,
                        result.pages == 1 ? "page" : "pages", result.rows, result.rows == 1 ? "row" : "rows");
    } catch (const exec::Cancelled&) {
        status = stopped(stop.signal(), options.output);
    } catch (const BatchFailure& failure) {
        status = fail(failure);
    } catch (const std::exception& error) {
        status = fail(BatchFailure(BatchFailure::Failed, QString::fromUtf8(error.what())));
    }
    ui::ExceptionHook::replace(nullptr);
    return status;
}
