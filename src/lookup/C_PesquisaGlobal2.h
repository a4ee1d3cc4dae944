#pragma once

#include "lookup/BasePesquisa.h"
#include "lookup/PesquisaEstilo.h"

#include <QVariant>

class QPushButton;
class TPainelPesquisa;

// Lookup dialog of the second generation: the caller's statement wrapped with the
// clause markers, a condition on a chosen column, ordering by title click.
class TF_PesquisaGlobal2 : public TBasePesquisa
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal2(QWidget* owner = nullptr);

    // Runs SQL, shows its rows modally and gives the value of column ResultField
    // (1-based) of the confirmed row; null when cancelled. A statement the database
    // rejects fails before the window shows.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    // The search: the condition on the chosen column replaces the previous one.
    void Pesquisar();
    // Orders the rows by the column at grid position coluna, ascending.
    void OrdenaPorTitulo(int coluna);

protected:
    void showEvent(QShowEvent* event) override;

private:
    TPainelPesquisa* m_painel;
    QPushButton* B_Pesquisar;
    QAction* m_pesquisarF3;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
