#include "C_PesquisaGlobal.h"

TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
}
