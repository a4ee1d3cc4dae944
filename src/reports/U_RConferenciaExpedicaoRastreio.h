#pragma once

#include <QDialog>

/// The VEN118 shipping traceability check report window.
class TF_RConferenciaExpedicaoRastreio : public QDialog
{
    Q_OBJECT
public:
    explicit TF_RConferenciaExpedicaoRastreio(QWidget *owner = nullptr);
};

extern TF_RConferenciaExpedicaoRastreio *F_RConferenciaExpedicaoRastreio;
