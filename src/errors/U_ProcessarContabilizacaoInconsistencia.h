#pragma once

#include "framework/C_Form5.h"
#include "framework/LayoutDataSource.h"

#include <QString>

class QFrame;
class QLabel;
class QTableView;
class TModeloInconsistencia;
class TRelatorioInconsistencia;

namespace db {
class Query;
}

// The accounting inconsistencies recorded for one failed online accounting: a grid over the
// list with its row count, and "&Imprime" printing the same list as a report.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5
{
    Q_OBJECT

public:
    // Opens the list and computes the header texts; their failures propagate.
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QFrame* ToolButton1;
    QToolButton* B_Imprime;
    db::Query* Q_Inconsistencia;
    QTableView* Grade;
    QLabel* Label_Total;
    TRelatorioInconsistencia* Relatorio;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // Closes and runs the list again; the grid and its total follow.
    void ReabreLista();
    // Prints the report on the printer.
    void B_ImprimeClick(QObject* sender);
    // Puts the company and the period into the report's header.
    void RelatorioBeforePrint(QObject* sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(QObject* sender);
    void AtualizaTotal();
    // Keeps the total under the first column as the grid's columns move.
    void PosicionaTotal();

    TModeloInconsistencia* m_modelo;
    LayoutDataSource m_fonte;
};
