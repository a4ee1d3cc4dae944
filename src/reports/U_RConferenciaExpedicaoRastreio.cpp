#include "U_RConferenciaExpedicaoRastreio.h"

TF_RConferenciaExpedicaoRastreio *F_RConferenciaExpedicaoRastreio = nullptr;

TF_RConferenciaExpedicaoRastreio::TF_RConferenciaExpedicaoRastreio(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("F_RConferenciaExpedicaoRastreio"));
    setWindowTitle(QStringLiteral("VEN118 - Conferência de Expedição (Hospitalar)"));
}
