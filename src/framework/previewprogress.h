#pragma once

#include "platform/exec/canceltoken.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace lang {
class Translator;
}

namespace framework {

// The preview's progress window while it prints or writes a PDF file: "n de N páginas
// gravadas", a bar and "Cancelar" (or Esc, or closing it), with its texts in the module's
// three languages. The work reports each page to advance(), which lets the event loop run
// now and then so the window repaints and Cancel is heard.
class PreviewProgress : public QDialog
{
    Q_OBJECT

public:
    explicit PreviewProgress(QWidget* parent);
    ~PreviewProgress() override;

    QLabel* L_Progresso;
    QProgressBar* PB_Progresso;
    QPushButton* B_Cancelar;
    lang::Translator* siLang_PreviewProgress;

    // Shows the window at the first call and `written` of `total` pages; throws
    // exec::Cancelled once the user cancelled.
    void advance(int written, int total);

    // Cancelled when the user cancels.
    const exec::CancelToken& token() const { return m_cancel; }

signals:
    // Emitted by advance() just before it lets events through.
    void advanced(int written);

public slots:
    // Esc and "Cancelar": the work stops at its next page; the caller closes the window.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    exec::CancelToken m_cancel;
    QElapsedTimer m_sinceEvents;
};

} // namespace framework
