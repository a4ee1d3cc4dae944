// Times finding a box label in the preview of the VEN118 report on a demo database, as the
// preview's find does it (the viewer's pages walked between the window's events):
//   find_bench SETTINGS_FILE [ven118-pdf options, e.g. --layout analitico --start 15/11/2026]
// Prints the page count's time, then for the label of the last box (on the last page) and of
// the middle box the time to the first match and to the count of matches, and the peak RSS.
#include "batchdatabase.h"
#include "batchoptions.h"
#include "batchreport.h"

#include "data/U_Datamodule_Library.h"
#include "platform/db/query.h"
#include "platform/report/datasource.h"
#include "platform/report/generator.h"
#include "platform/report/pagesearch.h"
#include "platform/report/viewer.h"
#include "platform/report/viewersearch.h"
#include "reports/LayoutConferencia.h"
#include "reports/RelatorioExpedicao.h"

#include <QApplication>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// Processor time of the process, in seconds: on a shared machine the fair reading.
double cpu()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

double megabytesPico()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0;
}

QString etiqueta(LayoutConferencia& layout, int linha)
{
    report::DataSource& dados = *layout.dataSource();
    dados.seek(linha);
    return dados.value(QStringLiteral("NUMERO_CAIXA")).toString();
}

// Turns the event loop until done: QTest::qWaitFor would sleep 10 ms between turns, which the
// window's own loop does not.
bool espera(const std::function<bool()>& feito)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!feito()) {
        if (relogio.elapsed() > 600000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 100);
    }
    return true;
}

void localiza(report::Viewer& viewer, const QString& texto, const char* qual)
{
    viewer.firstPage();
    report::ViewerSearch busca(viewer);
    QElapsedTimer relogio;
    relogio.start();
    const double inicio = cpu();
    busca.find(texto);
    if (!espera([&] { return busca.shown().isValid() || busca.isComplete(); }))
        std::printf("%s: no match in 10 minutes\n", qual);
    const double primeira = relogio.nsecsElapsed() / 1e9;
    const double primeiraCpu = cpu() - inicio;
    const int pagina = viewer.currentPage();
    if (!espera([&] { return busca.isComplete(); }))
        std::printf("%s: not complete in 10 minutes\n", qual);
    const double todas = relogio.nsecsElapsed() / 1e9;
    std::printf(
        "%s \"%s\": first match on page %d in %.2f s (%.2f s CPU); \"%d of %d\" after %.2f s (%.2f s CPU)\n",
        qual, qPrintable(texto), pagina, primeira, primeiraCpu, busca.shownNumber(), busca.foundCount(),
        todas, cpu() - inicio);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStringList argumentos = QCoreApplication::arguments();
    if (argumentos.size() < 2) {
        std::fprintf(stderr, "usage: find_bench SETTINGS_FILE [ven118-pdf options]\n");
        return 2;
    }
    const QString ini = argumentos.takeAt(1);
    const BatchOptions opcoes = BatchOptions::parse(
        argumentos + QStringList{QStringLiteral("--output"), QStringLiteral("x.pdf")}, QDate::currentDate());
    const BatchDatabase banco(ini, opcoes.language);
    const FiltrosExpedicao filtros = BatchReport::filtros(opcoes);
    DataModule_Library->SetEmpresa(filtros.codigoEmpresa.toDouble());
    RelatorioExpedicao relatorio;
    QElapsedTimer relogio;
    relogio.start();
    LayoutConferencia& layout = relatorio.prepara(filtros);
    const double consulta = relogio.nsecsElapsed() / 1e9;
    const int linhas = relatorio.dados(filtros.opcao).recordCount();

    report::Viewer viewer;
    viewer.resize(1200, 800);
    viewer.setReport(&layout);
    relogio.restart();
    double inicio = cpu();
    viewer.generate();
    const double contagem = relogio.nsecsElapsed() / 1e9;
    std::printf("rows %d (query %.2f s), pages %d counted in %.2f s (%.2f s CPU)\n", linhas, consulta,
                viewer.pageCount(), contagem, cpu() - inicio);
    // What the walk costs without looking at the texts: every page built in one walk.
    relogio.restart();
    inicio = cpu();
    report::Generator& gerador = *viewer.generator();
    gerador.forEachPage(0, gerador.pageCount() - 1, [](const report::Page&) {});
    std::printf("every page built, nothing searched: %.2f s (%.2f s CPU)\n", relogio.nsecsElapsed() / 1e9,
                cpu() - inicio);
    // The search alone, without the window: what the pages it passes over cost.
    relogio.restart();
    inicio = cpu();
    report::PageSearch busca(gerador, etiqueta(layout, linhas - 1), 0);
    busca.searchUntil(QDeadlineTimer(QDeadlineTimer::Forever));
    std::printf(
        "last box's label searched on every page by PageSearch alone: %zu found in %.2f s (%.2f s CPU)\n",
        busca.found().size(), relogio.nsecsElapsed() / 1e9, cpu() - inicio);
    localiza(viewer, etiqueta(layout, linhas - 1), "last box");
    localiza(viewer, etiqueta(layout, linhas / 2), "middle box");
    std::printf("peak RSS %.0f MB\n", megabytesPico());
    return 0;
}
