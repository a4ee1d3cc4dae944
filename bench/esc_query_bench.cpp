// Times Esc during the report window's query on a demo database, as a user stops a run:
//   esc_query_bench SETTINGS_FILE [ven118-pdf options, e.g. --layout analitico] [--esc-after MS]...
// For each delay (default 500, 1000 and 2000 ms after the click on Visualiza) it prints the
// rows the status line showed when Esc came, the time from the key to the click's return, and
// whether the window then runs again; last the peak RSS.
#include "batchdatabase.h"
#include "batchoptions.h"
#include "batchreport.h"

#include "data/U_Datamodule_Library.h"
#include "framework/U_Preview.h"
#include "platform/db/query.h"
#include "platform/ui/testing/recordingexceptionhook.h"
#include "platform/ui/testing/scriptedmessageboxes.h"
#include "reports/U_RConferenciaExpedicaoRastreio.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sys/resource.h>

#include <cstdio>

namespace {

double megabytesPico()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0;
}

// Takes every "--esc-after MS" off the arguments.
QList<int> atrasos(QStringList& argumentos)
{
    QList<int> lista;
    for (qsizetype i = argumentos.indexOf(QStringLiteral("--esc-after")); i >= 0 && i + 1 < argumentos.size();
         i = argumentos.indexOf(QStringLiteral("--esc-after"))) {
        lista << argumentos.at(i + 1).toInt();
        argumentos.remove(i, 2);
    }
    return lista.isEmpty() ? QList<int>{500, 1000, 2000} : lista;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStringList argumentos = QCoreApplication::arguments();
    if (argumentos.size() < 2) {
        std::fprintf(stderr,
                     "usage: esc_query_bench SETTINGS_FILE [ven118-pdf options] [--esc-after MS]...\n");
        return 2;
    }
    const QString ini = argumentos.takeAt(1);
    const QList<int> esperas = atrasos(argumentos);
    const BatchOptions opcoes = BatchOptions::parse(
        argumentos + QStringList{QStringLiteral("--output"), QStringLiteral("x.pdf")}, QDate::currentDate());
    const BatchDatabase banco(ini, opcoes.language);
    const FiltrosExpedicao filtros = BatchReport::filtros(opcoes);
    ui::ScriptedMessageBoxes mensagens;
    ui::RecordingExceptionHook erros;

    TF_RConferenciaExpedicaoRastreio janela;
    janela.show();
    QApplication::setActiveWindow(&janela);
    janela.SetEmpresaSelecionada(filtros.codigoEmpresa);
    janela.dtInicial->setDate(filtros.dataInicial);
    janela.dtFinal->setDate(filtros.dataFinal);
    janela.SetOpcaoVisualizacao(filtros.opcao == OpcaoVisualizacao::Analitico ? 1 : 0);

    for (const int atraso : esperas) {
        QElapsedTimer relogio;
        qint64 tecla = -1;
        QString lidos;
        bool previa = false;
        QTimer esc;
        esc.setSingleShot(true);
        QObject::connect(&esc, &QTimer::timeout, [&] {
            lidos = janela.L_Status->text();
            relogio.start();
            tecla = 0;
            QTest::keyClick(&janela, Qt::Key_Escape);
        });
        // A query that ends before Esc opens the preview, which is closed at once.
        QTimer olhador;
        olhador.setInterval(20);
        QObject::connect(&olhador, &QTimer::timeout, [&] {
            if (auto* janelaPrevia = qobject_cast<TF_Preview*>(QApplication::activeModalWidget())) {
                previa = true;
                janelaPrevia->B_Sair->click();
            }
        });
        esc.start(atraso);
        olhador.start();
        janela.B_Visualiza->click();
        const double volta = tecla < 0 ? -1.0 : relogio.nsecsElapsed() / 1e9;
        esc.stop();
        olhador.stop();
        QCoreApplication::processEvents();
        if (previa || tecla < 0) {
            std::printf("Esc after %d ms: the query ended first\n", atraso);
            continue;
        }
        std::printf("Esc after %d ms: status \"%s\", control back in %.3f s, data set %s\n", atraso,
                    qPrintable(lidos), volta, janela.Q_Analitico->isActive() ? "open" : "closed");
    }
    std::printf("messages %lld, errors %lld, peak RSS %.0f MB\n", qint64(mensagens.texts().size()),
                qint64(erros.texts().size()), megabytesPico());
    for (const QString& texto : erros.texts() + mensagens.texts())
        std::printf("  %s\n", qPrintable(texto));
    return 0;
}
