#include "reports/U_RConferenciaExpedicaoRastreio.h"

#include "framework/U_Preview.h"
#include "framework/printdialog.h"
#include "framework/querywait.h"
#include "platform/db/query.h"
#include "platform/exec/cancelled.h"
#include "platform/report/generator.h"
#include "platform/report/reportprinter.h"
#include "platform/ui/abort.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/messageboxes.h"
#include "reports/LayoutConferencia.h"
#include "reports/PeriodoInvalido.h"

#include <QToolButton>

namespace {

// Runs a step of the report under the busy cursor; a period the report refuses becomes the
// window's warning, shown with the normal cursor, and the silent abort.
template <class Passo>
decltype(auto) RecusaPeriodo(Passo&& passo)
{
    try {
        ui::BusyCursor ocupado;
        return passo();
    } catch (const PeriodoInvalido&) {
        ui::messageBox(QString::fromUtf8(FiltrosExpedicao::MensagemPeriodo), ui::Icon::Warning,
                       ui::Button::Ok);
        throw ui::Abort();
    }
}

} // namespace

void TF_RConferenciaExpedicaoRastreio::LigaExecucao()
{
    // One handler for both buttons: the button pressed chooses screen or printer.
    EventoImprimeFilho = [this](QObject* sender) { B_VisualizaClick(sender); };
}

void TF_RConferenciaExpedicaoRastreio::AbreConsulta(db::Query& dataSet)
{
    const FiltrosExpedicao filtros = LeFiltros();
    RecusaPeriodo([&] { RelatorioExpedicao::abre(dataSet, filtros); });
}

void TF_RConferenciaExpedicaoRastreio::B_VisualizaClick(QObject* sender)
{
    TF_Print_Form5::B_VisualizaClick(sender);
    const FiltrosExpedicao filtros = LeFiltros();
    db::Query& dados = Relatorio->dados(filtros.opcao);
    // The rows arrive in the background: the window repaints, counts them and stops on Esc
    // or Sair.
    framework::QueryWait espera(this, L_Status, B_Sair);
    RecusaPeriodo([&] { RelatorioExpedicao::abreEmFundo(dados, filtros, espera.token()); });
    try {
        espera.wait(dados);
    } catch (const exec::Cancelled&) {
        // Stopped by the user, who needs no message for it.
        throw ui::Abort();
    }
    Relatorio->escreveCabecalhos(filtros);
    LayoutConferencia& layout = Relatorio->layout(filtros.opcao);
    if (sender == B_Imprime)
        Imprime(layout);
    else
        Visualiza(layout);
}

void TF_RConferenciaExpedicaoRastreio::Visualiza(LayoutConferencia& layout)
{
    layout.setDevice(report::Report::Device::Screen);
    TF_Preview::Run(this, &layout, &F_Preview);
}

void TF_RConferenciaExpedicaoRastreio::Imprime(LayoutConferencia& layout)
{
    layout.setAllowPrintToFile(true);
    layout.setDevice(report::Report::Device::Printer);
    layout.setShowPrintDialog(true);
    report::Generator gerador(layout);
    report::ReportPrinter impressora(gerador, this);
    impressora.setDialog(framework::PrintDialog::forReport(this));
    impressora.print();
}
