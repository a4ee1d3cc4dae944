#include "reports/U_RConferenciaExpedicaoRastreio.h"

#include "framework/NumEdit.h"
#include "framework/U_Preview.h"
#include "platform/db/query.h"
#include "platform/report/generator.h"
#include "platform/report/reportprinter.h"
#include "platform/ui/printdialogs.h"
#include "reports/LayoutConferencia.h"

#include <QToolButton>

void TF_RConferenciaExpedicaoRastreio::LigaExecucao()
{
    // One handler for both buttons: the button pressed chooses screen or printer.
    EventoImprimeFilho = [this](QObject *sender) { B_VisualizaClick(sender); };
}

void TF_RConferenciaExpedicaoRastreio::B_VisualizaClick(QObject *sender)
{
    TF_Print_Form5::B_VisualizaClick(sender);
    const FiltrosExpedicao filtros = LeFiltros();
    AbreConsulta(Relatorio->dados(filtros.opcao));
    Relatorio->escreveCabecalhos(filtros);
    LayoutConferencia &layout = Relatorio->layout(filtros.opcao);
    if (sender == B_Imprime)
        Imprime(layout);
    else
        Visualiza(layout);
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
