#pragma once

#include "platform/ui/exceptionhook.h"

#include <QDialog>

/// The exception window: every error that escapes an event handler of the module ends here.
class TF_Erro : public QDialog, public ui::ExceptionHook
{
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *owner = nullptr);
    ~TF_Erro() override;

    /// The exception hook: presents the error E raised by an event of Sender.
    void Translate(QObject *Sender, const std::exception &E);

    void handle(QObject *sender, const std::exception &error) override;
};

extern TF_Erro *F_Erro;
