#include "C_PesquisaGlobal2.h"

TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
}
