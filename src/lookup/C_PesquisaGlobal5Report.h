#pragma once

#include <QDialog>

/// Multi-select lookup dialog for report filters.
class TF_PesquisaGlobal5Report : public QDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget *owner = nullptr);
};

extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;
