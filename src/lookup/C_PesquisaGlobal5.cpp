#include "C_PesquisaGlobal5.h"

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
}
