#pragma once

#include <QDialog>

/// Lookup dialog of the first generation.
class TF_PesquisaGlobal : public QDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *owner = nullptr);
};

extern TF_PesquisaGlobal *F_PesquisaGlobal;
