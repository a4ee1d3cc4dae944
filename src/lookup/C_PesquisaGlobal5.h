#pragma once

#include "lookup/BasePesquisa.h"
#include "lookup/PesquisaEstilo.h"

#include <QVariant>

class TPainelPesquisa;

// Lookup dialog of the fifth generation, the one report filters use: wraps the caller's
// statement with the clause markers, hides ROWID columns and confirms a search that
// leaves a single row.
class TF_PesquisaGlobal5 : public TBasePesquisa
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5(QWidget* owner = nullptr);

    // Runs SQL, shows its rows modally and gives the value of column ResultField
    // (1-based, a ROWID column counted) of the confirmed row; null when cancelled.
    // A statement the database rejects fails before the window shows.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField);

    // The search: the condition on the chosen column replaces the previous one, then the
    // single-row rule; two or more rows end it with the silent abort.
    void Localizar();
    // Orders the rows by the column at grid position coluna, ascending.
    void OrdenaPorTitulo(int coluna);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void EscondeRowId();
    void AplicaUmaLinha();

    QToolButton* B_Localizar;
    TPainelPesquisa* m_painel;
    QAction* m_localizarF3;
    int m_estiloPesquisa = 0;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
