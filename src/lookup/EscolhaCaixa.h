#pragma once

#include "lookup/ClausulaSql.h"

#include <QGroupBox>

class QRadioButton;

// The case choice of a condition panel: "&Maiúsculas" (selected at first),
// "Mi&núsculas" and "&Idêntico".
class TEscolhaCaixa : public QGroupBox
{
    Q_OBJECT

public:
    explicit TEscolhaCaixa(QWidget* parent = nullptr);

    TClausulaSql::TCaixa Caixa() const;
    void SetCaixa(TClausulaSql::TCaixa caixa);

private:
    QRadioButton* m_maiusculas;
    QRadioButton* m_minusculas;
    QRadioButton* m_identico;
};
