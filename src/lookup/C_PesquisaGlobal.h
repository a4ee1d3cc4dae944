#pragma once

#include "lookup/BasePesquisa.h"

#include <QVariant>

#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;
class TGradePesquisa;

// Lookup dialog of the first generation: runs the caller's own statement unchanged,
// fills its WordSearch parameter with the search pattern and orders by rewriting the
// statement's own where and order by.
class TF_PesquisaGlobal : public TBasePesquisa
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal(QWidget* owner = nullptr);

    // 1-based position of the column whose value Open gives.
    int ResultField = 1;
    // Shows the condition panel; the statement then has a text parameter WordSearch.
    bool WordSearch = false;
    // Every column value of the last confirmed row, in column order.
    std::vector<QVariant> Results;

    // Shows the statement already written into Query(), runs it and gives the value of
    // column ResultField of the confirmed row; null when cancelled, Results then unchanged.
    QVariant Open();
    // Value of column index (1-based) of the last confirmed row; throws std::out_of_range
    // outside 1 to the number of columns of that row.
    QVariant GetResults(int index) const;

    // The search: the pattern of the chosen mode bound to WordSearch, then the query runs.
    void Pesquisar();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PreencheWordSearch();

    QWidget* m_painel;
    QLineEdit* E_Pesquisa;
    QRadioButton* RB_Conteudo;
    QRadioButton* RB_Iniciado;
    QRadioButton* RB_Finalizado;
    QPushButton* B_Pesquisar;
    QAction* m_pesquisarF3;
};

// Re-orders grid's query by the column at grid position coluna, ascending and
// descending in turn, by rewriting the statement text. Does nothing when the grid shows
// no query. A rewritten statement the database rejects is reported as "Erro no filtro!",
// the previous statement runs again and the action ends with the silent abort.
void OrdenaPorColuna(TGradePesquisa* grid, int coluna);

extern TF_PesquisaGlobal* F_PesquisaGlobal;
