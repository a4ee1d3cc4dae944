#include "reports/U_RConferenciaExpedicaoRastreio.h"

#include "framework/NumEdit.h"
#include "framework/U_Preview.h"
#include "platform/db/query.h"
#include "platform/report/generator.h"
#include "platform/report/reportprinter.h"
#include "platform/ui/clock.h"
#include "platform/ui/printdialogs.h"
#include "reports/LayoutAnalitico.h"
#include "reports/LayoutDataSource.h"
#include "reports/LayoutSintetico.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QToolButton>

namespace {

QString CodigoEDescricao(const TNumEdit *campo, const QLabel *descricao)
{
    return campo->text() + QStringLiteral(" - ") + descricao->text();
}

} // namespace

void TF_RConferenciaExpedicaoRastreio::CriaLayouts()
{
    ppReportAnalitico = new LayoutAnalitico(*m_bandas, this);
    ppReportSintetico = new LayoutSintetico(*m_bandas, this);
    for (LayoutConferencia *layout : {static_cast<LayoutConferencia *>(ppReportAnalitico),
                                      static_cast<LayoutConferencia *>(ppReportSintetico)})
        // The footer's print time follows the module's clock, as the period defaults do.
        layout->setClock([] { return ui::now(); });
    ppReportAnalitico->setDataSource(m_dadosAnalitico.get());
    ppReportSintetico->setDataSource(m_dadosSintetico.get());
    // One handler for both buttons: the button pressed chooses screen or printer.
    EventoImprimeFilho = [this](QObject *sender) { B_VisualizaClick(sender); };
}

void TF_RConferenciaExpedicaoRastreio::B_VisualizaClick(QObject *sender)
{
    TF_Print_Form5::B_VisualizaClick(sender);
    const bool analitico = OpcaoVisualizacao() == 1;
    db::Query &dados = analitico ? *Q_Analitico : *Q_Sintetico;
    LayoutConferencia &layout = analitico ? static_cast<LayoutConferencia &>(*ppReportAnalitico)
                                          : static_cast<LayoutConferencia &>(*ppReportSintetico);
    AbreConsulta(dados);
    EscreveCabecalhos();
    if (sender == B_Imprime)
        Imprime(layout);
    else
        Visualiza(layout);
}

void TF_RConferenciaExpedicaoRastreio::EscreveCabecalhos()
{
    using Filtro = LayoutConferencia::Filtro;
    const std::pair<Filtro, QString> textos[] = {
        {Filtro::Empresa, DBLookupComboBox1->currentText()},
        {Filtro::Periodo, dtInicial->text() + QStringLiteral(" a ") + dtFinal->text()},
        {Filtro::Cliente, CodigoEDescricao(nEditCliente, LabelCliente)},
        {Filtro::Etiqueta, nEditEtiqueta->text()},
        {Filtro::Romaneio, CodigoEDescricao(nEditRomaneio, LabelRomaneio)},
        {Filtro::Nota, CodigoEDescricao(nEditNotaSaida, LabelNotaSaida)},
        {Filtro::Produto, CodigoEDescricao(nEditProduto, LabelProduto)},
    };
    for (LayoutConferencia *layout : {static_cast<LayoutConferencia *>(ppReportAnalitico),
                                      static_cast<LayoutConferencia *>(ppReportSintetico)}) {
        for (const auto &[filtro, texto] : textos)
            layout->setFiltro(filtro, texto);
    }
}

void TF_RConferenciaExpedicaoRastreio::Visualiza(LayoutConferencia &layout)
{
    layout.setDevice(report::Report::Device::Screen);
    F_Preview = new TF_Preview(this);
    // Execute has left the preview's modal loop by now, so the window can go at once.
    const auto libera = [this] {
        delete F_Preview;
        F_Preview = nullptr;
    };
    try {
        F_Preview->Execute(&layout);
    } catch (...) {
        libera();
        throw;
    }
    libera();
}

void TF_RConferenciaExpedicaoRastreio::Imprime(LayoutConferencia &layout)
{
    layout.setAllowPrintToFile(true);
    layout.setDevice(report::Report::Device::Printer);
    layout.setShowPrintDialog(true);
    report::Generator gerador(layout);
    report::ReportPrinter impressora(gerador, this);
    impressora.setDialog([this](QPrinter &printer, int paginas, bool) {
        ui::PrintSetup setup;
        setup.parent = this;
        setup.pageRange = true;
        setup.maxPage = paginas;
        return ui::choosePrinter(printer, setup);
    });
    impressora.print();
}
