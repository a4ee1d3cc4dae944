/*
 * Shows how far a page-writing job has got and lets the user cancel it. The job calls advance() as
 * pages are written; that call updates the window and handles pending events, which is how a click
 * on the button gets through while the job holds the thread. The click only sets a cancel flag
 * through reject(), and advance() then throws to unwind the job.
 */
#include "framework/previewprogress.h"

#include "framework/formstyle.h"
#include "framework/languagesource.h"
#include "platform/lang/translator.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace framework {
namespace {

constexpr int kLanguages = 3;
// Often enough for a window that answers at once, seldom enough to cost the work nothing.
constexpr qint64 kEventsEveryMs = 40;

// The order of the languages has to be the same in every entry, and their number has to match
// kLanguages.
QStringList texts(const char* portuguese, const char* spanish, const char* english)
{
    return {QString::fromUtf8(portuguese), QString::fromUtf8(spanish), QString::fromUtf8(english)};
}

} // namespace

PreviewProgress::PreviewProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    , L_Progresso(new QLabel(this))
    , PB_Progresso(new QProgressBar(this))
    , B_Cancelar(new QPushButton(QStringLiteral("Cancelar"), this))
    , siLang_PreviewProgress(new lang::Translator(this, kLanguages))
{
    setObjectName(QStringLiteral("F_PreviewProgress"));
    setWindowTitle(QStringLiteral("Impressão"));
    setWindowModality(Qt::ApplicationModal);
    framework::applyFormStyle(this);
    L_Progresso->setObjectName(QStringLiteral("L_Progresso"));
    L_Progresso->setMinimumWidth(320);
    PB_Progresso->setObjectName(QStringLiteral("PB_Progresso"));
    PB_Progresso->setTextVisible(false);
    B_Cancelar->setObjectName(QStringLiteral("B_Cancelar"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(B_Cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(L_Progresso);
    layout->addWidget(PB_Progresso);
    layout->addLayout(buttons);
    connect(B_Cancelar, &QPushButton::clicked, this, &PreviewProgress::reject);

    siLang_PreviewProgress->setObjectName(QStringLiteral("siLang_PreviewProgress"));
    // Entries go by the object names set above, so renaming a control means renaming its entry.
    siLang_PreviewProgress->addText(QStringLiteral("F_PreviewProgress"), "windowTitle",
                                    texts("Impressão", "Impresión", "Printing"));
    siLang_PreviewProgress->addText(QStringLiteral("B_Cancelar"), "text",
                                    texts("Cancelar", "Cancelar", "Cancel"));
    siLang_PreviewProgress->addMessage(
        QStringLiteral("Gravadas"),
        texts("%1 de %2 páginas gravadas", "%1 de %2 páginas escritas", "%1 of %2 pages written"));
    // Linking waits until the texts are registered, and is skipped while no dispatcher is set.
    if (lang::Dispatcher* dispatcher = LanguageSource::dispatcher())
        siLang_PreviewProgress->link(*dispatcher);
}

PreviewProgress::~PreviewProgress() = default;

// Throws once the user has cancelled, so the caller must be ready to be unwound from any call.
void PreviewProgress::advance(int written, int total)
{
    m_cancel.throwIfCancelled();
    // After a refresh, calls at 15 and 30 ms return here and one at 45 ms goes on. The first call,
    // with the timer not yet started, and the last, with written equal to total, are not held
    // back.
    if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < kEventsEveryMs && written < total)
        return;
    const QLocale locale;
    L_Progresso->setText(siLang_PreviewProgress->message(QStringLiteral("Gravadas"))
                             .arg(locale.toString(written), locale.toString(total)));
    PB_Progresso->setRange(0, total);
    PB_Progresso->setValue(written);
    // The window first appears here, not on construction.
    if (!isVisible())
        show();
    emit advanced(written);
    QCoreApplication::processEvents();
    // Timed from the end of event handling, so slow events do not use up the interval.
    m_sinceEvents.start();
    // A cancel that arrived in processEvents() takes effect now, not a page later.
    m_cancel.throwIfCancelled();
}

// QDialog::reject() is not called, so the window stays up while the job unwinds. Escape also
// arrives here.
void PreviewProgress::reject()
{
    m_cancel.cancel();
}

// A close request counts as a cancel and leaves the window open.
void PreviewProgress::closeEvent(QCloseEvent* event)
{
    event->ignore();
    reject();
}

} // namespace framework
