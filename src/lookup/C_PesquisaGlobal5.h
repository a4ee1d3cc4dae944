#pragma once

#include <QDialog>

/// Lookup dialog of the fifth generation, the one report filters use.
class TF_PesquisaGlobal5 : public QDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget *owner = nullptr);
};

extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
