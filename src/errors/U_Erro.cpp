#include "U_Erro.h"

#include "platform/ui/messageboxes.h"

TF_Erro *F_Erro = nullptr;

TF_Erro::TF_Erro(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
}

TF_Erro::~TF_Erro()
{
    // No hook may outlive the window it calls.
    if (&ui::ExceptionHook::current() == this)
        ui::ExceptionHook::replace(nullptr);
}

void TF_Erro::Translate(QObject *, const std::exception &E)
{
    ui::messageBox(QString::fromUtf8(E.what()), ui::Icon::Error);
}

void TF_Erro::handle(QObject *sender, const std::exception &error)
{
    Translate(sender, error);
}
