#pragma once

#include <QDialog>

/// Lookup dialog of the second generation.
class TF_PesquisaGlobal2 : public QDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget *owner = nullptr);
};

extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
