#pragma once

#include "framework/C_Form5.h"

class QFrame;
class TGradePesquisa;

namespace framework {
class PrintDialog;
}

// Consult dialog: search, detail, print and chart buttons after B_Sair. Descendants give the
// buttons their behaviour; B_LocalizaClick, called first by theirs, commits the focused control.
class TF_Consult_Form5 : public TF_Single_Form5
{
    Q_OBJECT

public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);
    ~TF_Consult_Form5() override;

    QFrame* ToolButton1;
    QToolButton* B_Localiza;
    QToolButton* b_detalhe;
    QToolButton* b_imprime;
    QToolButton* b_grafico;
    framework::PrintDialog* PrintDialog1;

    // The search step: the focused control's exit handling runs now, and its failure ends the
    // click before a descendant searches.
    virtual void B_LocalizaClick(QObject* sender);

    // Orders the grid's query by the field shown at column, ascending: rewrites the query's
    // ORDER BY clause and opens it again. A refused text leaves the query closed and throws.
    void CliqueTitulo(TGradePesquisa& grid, int column);
    // Binds a click on one of the grid's titles to CliqueTitulo.
    void LigaCliqueTitulo(TGradePesquisa& grid);
};
