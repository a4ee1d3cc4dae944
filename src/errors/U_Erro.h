#pragma once

#include "platform/ui/exceptionhook.h"

#include <QDialog>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

// The exception window: every error that escapes an event handler of the module ends here.
// It shows the message the database gives for the error and keeps the raw text as technical
// information; errors of the online accounting list their inconsistencies instead.
class TF_Erro : public QDialog, public ui::ExceptionHook
{
    Q_OBJECT

public:
    explicit TF_Erro(QWidget* owner = nullptr);
    ~TF_Erro() override;

    QLabel* Image_Fundo;
    QLabel* Image_Icone;
    QPlainTextEdit* Memo1;
    QPushButton* B_OK;
    QMenu* PopupMenu1;
    QAction* CopiarInformacoesTecnicas1;
    QAction* Fechar1;

    // Raw text of the last error shown, with the failure of its message lookup if any.
    QString sMensagemTecnica;

    // The exception hook: presents the error E raised by an event of Sender. Raises nothing.
    void Translate(QObject* Sender, const std::exception& E);

    void handle(QObject* sender, const std::exception& error) override;

    void B_OKClick(QObject* sender);
    void Fechar1Click(QObject* sender);
    // Puts the message shown and the technical text on the clipboard.
    void CopiarInformacoesTecnicas1Click(QObject* sender);

public slots:
    // Only "&OK" and "Fechar" close the window.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ArrumaMemo();
    void ArrumaBotaoOK();
    void ArrumaMenu();
    // The user message the database gives for the raw error text.
    QString MensagemErro(const QString& texto);
    // Records the accounting's inconsistencies, lists them when there are any, then clears
    // them whatever happened; false (with the failures in falhas) when any step failed.
    bool ProcessaContabilizacao(QStringList& falhas);
    void ExecutaBloco(const QString& comando);
    void MostraMensagem(const QString& mensagem);
};

extern TF_Erro* F_Erro;
