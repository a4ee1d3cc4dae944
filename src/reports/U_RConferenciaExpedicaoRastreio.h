#pragma once

#include "framework/C_Print_Form5.h"
#include "reports/FiltrosExpedicao.h"
#include "reports/RelatorioExpedicao.h"

#include <QString>
#include <QVariant>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class LayoutAnalitico;
class LayoutConferencia;
class LayoutSintetico;
class TF_Preview;
class TNumEdit;

namespace db {
class Query;
}

// The VEN118 shipping traceability check report window: the filter panel over the print
// form's tool bar, its description look-ups and lookup buttons, and the binding of the
// filters onto the shipping data sets, and the run that previews or prints the chosen layout.
class TF_RConferenciaExpedicaoRastreio : public TF_Print_Form5
{
    Q_OBJECT

public:
    explicit TF_RConferenciaExpedicaoRastreio(QWidget* owner = nullptr);
    ~TF_RConferenciaExpedicaoRastreio() override;

    QComboBox* DBLookupComboBox1;
    QDateEdit* dtInicial;
    QDateEdit* dtFinal;
    QCheckBox* cbCliente;
    TNumEdit* nEditCliente;
    QToolButton* bCliente;
    QLabel* LabelCliente;
    QCheckBox* cbRomaneio;
    TNumEdit* nEditRomaneio;
    QToolButton* bRomaneio;
    QLabel* LabelRomaneio;
    QCheckBox* cbNotaSaida;
    TNumEdit* nEditNotaSaida;
    QToolButton* bNotaSaida;
    QLabel* LabelNotaSaida;
    QCheckBox* cbProduto;
    TNumEdit* nEditProduto;
    QToolButton* bProduto;
    QLabel* LabelProduto;
    QCheckBox* cbEtiqueta;
    TNumEdit* nEditEtiqueta;
    // "Sintético" (0) or "Analítico" (1); OpcaoVisualizacao() reads it.
    QWidget* rgopcaoVisualizacao;
    // The rows read so far while a run's query runs; empty otherwise.
    QLabel* L_Status;

    // The company list of the selector, on "Data_Base".
    db::Query* Q_Empresa;
    // The report the window runs: its two shipping data sets and its two layouts.
    RelatorioExpedicao* Relatorio;
    db::Query* Q_Analitico;
    db::Query* Q_Sintetico;
    LayoutAnalitico* ppReportAnalitico;
    LayoutSintetico* ppReportSintetico;
    // The preview of the run in progress; null outside it.
    TF_Preview* F_Preview = nullptr;

    int OpcaoVisualizacao() const;
    void SetOpcaoVisualizacao(int index);
    // The selector's key, CODIGO_EMPRESA of the chosen row; null when none is chosen.
    QVariant EmpresaSelecionada() const;
    // The selector's key := codigo; no row is chosen when the list lacks it.
    void SetEmpresaSelecionada(const QVariant& codigo);

    void FormShow(QObject* sender) override;
    // Runs the report through Relatorio's run: opens the chosen layout's data set, writes
    // the filter summary into both layouts' headers, then prints (sender is B_Imprime) or
    // previews. Both tool bar buttons run it. An invalid period ends it as AbreConsulta does.
    void B_VisualizaClick(QObject* sender) override;

    void cbClienteClick(QObject* sender);
    void cbRomaneioClick(QObject* sender);
    void cbNotaSaidaClick(QObject* sender);
    void cbProdutoClick(QObject* sender);
    void cbEtiquetaClick(QObject* sender);

    void nEditClienteExit(QObject* sender);
    void nEditRomaneioExit(QObject* sender);
    void nEditNotaSaidaExit(QObject* sender);
    void nEditProdutoExit(QObject* sender);

    // F3, whatever the shift state, clicks the row's lookup button and is swallowed.
    void nEditClienteKeyDown(QObject* sender, QKeyEvent* key);
    void nEditRomaneioKeyDown(QObject* sender, QKeyEvent* key);
    void nEditNotaSaidaKeyDown(QObject* sender, QKeyEvent* key);
    void nEditProdutoKeyDown(QObject* sender, QKeyEvent* key);

    void bClienteClick(QObject* sender);
    void bRomaneioClick(QObject* sender);
    void bNotaSaidaClick(QObject* sender);
    void bProdutoClick(QObject* sender);

protected:
    // Applies the five check boxes to their rows: enables or disables, and resets a row
    // that is off to 0 and its all-values description (the label keeps its number).
    void HabilitaFiltros();
    // Closes dataSet, refuses an empty or inverted period (warning, then ui::Abort),
    // binds the filters and opens it.
    void AbreConsulta(db::Query& dataSet);
    // The panel's values as a run reads them.
    FiltrosExpedicao LeFiltros() const;

    // The lookup statements, built from the fields at the moment of the call.
    QString SqlPesquisaCliente() const;
    QString SqlPesquisaRomaneio() const;
    QString SqlPesquisaNotaSaida() const;
    QString SqlPesquisaProduto() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Filtro;

    // The filter panel (U_RConferenciaExpedicaoRastreio_Painel.cpp).
    void CriaPainel();
    void CriaFiltros();
    void CriaOpcao();
    void OrdenaTabulacao();
    void LigaEventos();
    void AplicaFiltro(const Filtro& filtro);
    void BuscaDescricao(const Filtro& filtro);
    void Pesquisa(const Filtro& filtro, const QString& sql);
    void TeclaF3(const Filtro& filtro, QKeyEvent* key);
    const Filtro& FiltroDe(const TNumEdit* campo) const;
    void AbreEmpresas();
    void LigaExecucao();
    void Visualiza(LayoutConferencia& layout);
    void Imprime(LayoutConferencia& layout);

    QWidget* m_painel;
    QButtonGroup* m_opcoes;
    std::vector<Filtro> m_filtros;
};

extern TF_RConferenciaExpedicaoRastreio* F_RConferenciaExpedicaoRastreio;
