/*
 * Runs the report window end to end against a real database on each backend, pressing its buttons
 * and checking what a user would be left with. Clica is the usual way in: a button's click blocks
 * in nested event loops while the query runs and the preview is up, so a timer looks at the window
 * from inside and closes it. The tests then read the window's data sets, header texts, messages
 * and run guard, or the PDF that a scripted print dialog redirected the output to. Later tests
 * break statements or stop the query midway and check that the window still works.
 */
#include "JanelaTeste.h"

#include "framework/U_Preview.h"
#include "framework/currentprinter.h"
#include "platform/report/label.h"
#include "platform/report/viewer.h"
#include "platform/db/testing/scriptedfaults.h"
#include "platform/ui/testing/scriptedprintdialogs.h"
#include "reports/LayoutAnalitico.h"
#include "reports/LayoutSintetico.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>

#include <tuple>
#include <vector>

namespace {

using Filtro = LayoutConferencia::Filtro;

// What the modal preview of a run showed before the test closed it.
struct Previa
{
    // Stays false when the run showed no preview; the fields below then keep their defaults too.
    bool aberta = false;
    QObject* dono = nullptr;
    report::Report* relatorio = nullptr;
    int paginas = 0;
    // Guarded, because the preview is gone by the time a test looks: it turns null once the window
    // is destroyed, which is how a test sees that it was released.
    QPointer<TF_Preview> janela;
};

// The runs of the report on every backend.
class ReportRunTest : public ReportWindowTest, public ::testing::WithParamInterface<testsupport::Backend>
{
protected:
    // Passes the backend of the running test instance to the window fixture, whose other helpers
    // work on that database.
    testsupport::Backend Banco() const override { return GetParam(); }

    // Clicks botao; a preview that opens is looked at and closed through its Sair button.
    Previa Clica(QToolButton* botao)
    {
        // Filled by the timer's callback through a reference, which works because click() below
        // does not return until the run is over and any preview is closed.
        Previa previa;
        // Local, so a run that opens no preview leaves no timer behind for the next one. It
        // looks until the preview shows: the window's own loop runs while the query does.
        QTimer olhador;
        olhador.setInterval(10);
        QObject::connect(&olhador, &QTimer::timeout, [&] {
            // The preview lets events through while it counts its pages: look once it has.
            auto* janela = qobject_cast<TF_Preview*>(QApplication::activeModalWidget());
            // Returning here keeps the timer going, so the next tick, 10 ms later, looks again.
            if (!janela || janela->ppViewer1->pageCount() == 0)
                return;
            // Stopped before waiting for activation: that wait processes events, and another tick
            // would enter this callback a second time for the same preview.
            olhador.stop();
            QApplication::setActiveWindow(janela);
            // An EXPECT, not an ASSERT: leaving the callback here would skip the click on Sair
            // with the timer already stopped, and the modal preview would never close.
            EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
            previa = {true, janela->parent(), janela->ppViewer1->report(), janela->ppViewer1->pageCount(),
                      janela};
            // Checked while the preview is up, since the window's pointer is null again after it
            // closes.
            EXPECT_EQ(m_janela->F_Preview, janela);
            janela->B_Sair->click();
        });
        olhador.start();
        // Blocks for the whole run, including the modal loop of a preview; the callback above does
        // its work inside this call.
        botao->click();
        return previa;
    }

    // count more boxes of invoice 1000, for a query that runs a while.
    void SemeiaCaixas(int count)
    {
        // PostgreSQL gets a typed date literal and the SQLite backends plain text, because the
        // value comes out of a select and must already have the column's type there.
        const QString validade = Banco() == testsupport::Backend::PostgreSQL
                                     ? QStringLiteral("date '2026-06-01'")
                                     : QStringLiteral("'2026-06-01'");
        // The recursion starts at 100 and stops at 99 + count, so 200000 gives the numbers 100 to
        // 200099. The starting row is unconditional: a count of 0 would still insert one box.
        m_banco->execute(QStringLiteral("insert into norva_pcp.lote_entrada with recursive c(n) as"
                                        " (select 100 union all select n + 1 from c where n < %1)"
                                        " select n, 1, 1, 7001, 1, %2, 1, 1.0, 0.5, n from c")
                             .arg(99 + count)
                             .arg(validade));
    }

    // The header value texts of a layout, in the order of LayoutConferencia::Filtro.
    static QStringList Cabecalho(const LayoutConferencia& layout)
    {
        // The position in this list is what tests index by: 0 is the company and 1 the period.
        QStringList textos;
        for (Filtro f : {Filtro::Empresa, Filtro::Periodo, Filtro::Cliente, Filtro::Etiqueta,
                         Filtro::Romaneio, Filtro::Nota, Filtro::Produto})
            textos << layout.filtro(f);
        return textos;
    }

    static QString Rotulo(const LayoutConferencia& layout, const QString& nome)
    {
        // A label that is not found gives a text naming it, so the comparison fails with a
        // readable reason instead of a null pointer being followed.
        const auto* rotulo = layout.findChild<report::Label*>(nome);
        return rotulo ? rotulo->caption() : QStringLiteral("<sem %1>").arg(nome);
    }

    // Page count of a PDF as the pdfinfo tool reports it, which must be on the path. Gives -1 when
    // the tool does not start, takes more than ten seconds, fails, as it does on a missing file,
    // or prints no page line.
    static int PaginasPdf(const QString& caminho)
    {
        QProcess pdfinfo;
        pdfinfo.start(QStringLiteral("pdfinfo"), {caminho});
        if (!pdfinfo.waitForFinished(10000) || pdfinfo.exitCode() != 0)
            return -1;
        for (const QString& linha : QString::fromUtf8(pdfinfo.readAllStandardOutput()).split('\n')) {
            // The prefix is six characters long, so "Pages:   1" leaves "   1", which trims to 1.
            if (linha.startsWith(QStringLiteral("Pages:")))
                return linha.mid(6).trimmed().toInt();
        }
        return -1;
    }

    // Stands in for the print dialogs: answer() sets the reply and, if given, a change to the
    // printer, and must be called before the click. setups() keeps a record for each dialog asked
    // for, so its size grows over a test.
    ui::ScriptedPrintDialogs m_impressao;
};

// With no filter ticked, the whole state after one preview is checked: which layout and data set
// were used, what stays open and what was released.
TEST_P(ReportRunTest, VisualizaPreviewsTheSyntheticLayoutWithTheDefaultSummary)
{
    Mostra();
    Janela& j = *m_janela;
    const Previa previa = Clica(j.B_Visualiza);

    ASSERT_TRUE(previa.aberta);
    EXPECT_EQ(previa.dono, &j);
    EXPECT_EQ(previa.relatorio, j.ppReportSintetico);
    EXPECT_EQ(previa.paginas, 1);
    // Deferred deletes wait for an event loop, and the test body does not run one here, so they
    // are delivered by hand before checking that the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(previa.janela.isNull()) << "the preview is released when it closes";
    EXPECT_EQ(j.F_Preview, nullptr);
    EXPECT_EQ(j.ppReportSintetico->device(), report::Report::Device::Screen);
    EXPECT_TRUE(j.Q_Sintetico->isActive()) << "the data set stays open until the next run";
    EXPECT_GT(j.Q_Sintetico->recordCount(), 0);
    EXPECT_FALSE(j.Q_Analitico->isActive());
    EXPECT_FALSE(j.BotaoClicado);

    // Same order as Cabecalho. Unused filters read as "all", with the feminine form for the
    // invoice, while the label shows only its number.
    const QStringList esperado{
        QStringLiteral("( 01) Norva Hospitalar"), QStringLiteral("01/03/2026 a 31/03/2026"),
        QStringLiteral("0 - < Todos >"),          QStringLiteral("0"),
        QStringLiteral("0 - < Todos >"),          QStringLiteral("0 - < Todas >"),
        QStringLiteral("0 - < Todos >")};
    EXPECT_EQ(Cabecalho(*j.ppReportSintetico), esperado);
    EXPECT_EQ(Cabecalho(*j.ppReportAnalitico), esperado) << "both layouts get the summary";
    EXPECT_EQ(Rotulo(*j.ppReportSintetico, QStringLiteral("pplblSinteticoFornecedor")),
              QStringLiteral("0 - < Todos >"));
    EXPECT_EQ(Rotulo(*j.ppReportAnalitico, QStringLiteral("pplblAnaliticoNota")),
              QStringLiteral("0 - < Todas >"));
    EXPECT_TRUE(m_mensagens.texts().isEmpty());
    EXPECT_TRUE(m_erros.texts().isEmpty());
}

// The option picks both the query and the layout, so each run is checked for the pair and not just
// for the report shown.
TEST_P(ReportRunTest, AnaliticoSwitchesDataSetAndLayout)
{
    Mostra();
    Janela& j = *m_janela;
    j.SetOpcaoVisualizacao(1);
    const Previa previa = Clica(j.B_Visualiza);

    ASSERT_TRUE(previa.aberta);
    EXPECT_EQ(previa.relatorio, j.ppReportAnalitico);
    EXPECT_TRUE(j.Q_Analitico->isActive());
    EXPECT_FALSE(j.Q_Sintetico->isActive());

    // Back to the synthetic layout: the analytic data set is left as it was.
    j.SetOpcaoVisualizacao(0);
    EXPECT_EQ(Clica(j.B_Visualiza).relatorio, j.ppReportSintetico);
    EXPECT_TRUE(j.Q_Sintetico->isActive());
    EXPECT_TRUE(m_erros.texts().isEmpty());
}

TEST_P(ReportRunTest, ImprimePrintsAfterThePrintDialogAndACancelPrintsNothing)
{
    Mostra();
    Janela& j = *m_janela;
    const QString pdf = m_pasta.filePath(QStringLiteral("relatorio.pdf"));
    // Plays the user's choice in the dialog: output goes to a file whose pages can be counted, and
    // no real printer is needed.
    const auto paraArquivo = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    };

    m_impressao.answer(false);
    EXPECT_FALSE(Clica(j.B_Imprime).aberta);
    ASSERT_EQ(m_impressao.setups().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // Cancelling stops the printing, not the query: the data set is open afterwards, as it is
    // after a preview.
    EXPECT_TRUE(j.Q_Sintetico->isActive());

    m_impressao.answer(true, paraArquivo);
    EXPECT_FALSE(Clica(j.B_Imprime).aberta) << "printing opens no preview";
    // The cancelled dialog is still in the record, so the second one makes two and back() is the
    // accepted one.
    ASSERT_EQ(m_impressao.setups().size(), 2u);
    EXPECT_EQ(m_impressao.setups().back().parent, &j);
    EXPECT_TRUE(m_impressao.setups().back().pageRange);
    EXPECT_EQ(m_impressao.setups().back().maxPage, 1);
    EXPECT_EQ(j.ppReportSintetico->device(), report::Report::Device::Printer);
    EXPECT_TRUE(j.ppReportSintetico->allowPrintToFile());
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(PaginasPdf(pdf), 1);
    EXPECT_EQ(Cabecalho(*j.ppReportSintetico).at(1), QStringLiteral("01/03/2026 a 31/03/2026"));
    EXPECT_FALSE(j.BotaoClicado);
    EXPECT_TRUE(m_erros.texts().isEmpty());
}

// An accepted printer set-up must carry over to later print dialogs, and a refused one must change
// nothing.
TEST_P(ReportRunTest, ImprimeStartsFromThePrinterChosenInTheSetUp)
{
    Mostra();
    Janela& j = *m_janela;
    // The chosen printer is kept outside the window, so without this the Letter paper and two
    // copies would carry over into later tests, even if this one fails early.
    const auto esquece = qScopeGuard([] { framework::CurrentPrinter::forget(); });
    const QString pdf = m_pasta.filePath(QStringLiteral("escolhida.pdf"));
    // Paper, orientation and copies of the printer the print dialog opened on.
    using Visto = std::tuple<QPageSize::PageSizeId, QPageLayout::Orientation, int>;
    std::vector<Visto> vistos;
    const auto imprime = [&] {
        m_impressao.answer(true, [&](QPrinter& printer) {
            const QPageLayout pagina = printer.pageLayout();
            // Recorded before the output is redirected, so the entry shows the printer as the
            // dialog received it.
            vistos.emplace_back(pagina.pageSize().id(), pagina.orientation(), printer.copyCount());
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        });
        Clica(j.B_Imprime);
    };
    const auto configura = [&](bool aceita) {
        m_impressao.answer(aceita, [](QPrinter& escolhida) {
            escolhida.setPageSize(QPageSize(QPageSize::Letter));
            escolhida.setPageOrientation(QPageLayout::Portrait);
            escolhida.setCopyCount(2);
        });
        j.B_ConfiguraClick(j.B_Imprime);
    };

    // Four prints with a refused and an accepted set-up between them: the second print shows that
    // a refusal leaves A4 landscape, the third that the acceptance applies, and the fourth that it
    // lasts beyond one run.
    imprime();
    configura(false);
    imprime();
    configura(true);
    imprime();
    imprime();

    const std::vector<Visto> esperados{{QPageSize::A4, QPageLayout::Landscape, 1},
                                       {QPageSize::A4, QPageLayout::Landscape, 1},
                                       {QPageSize::Letter, QPageLayout::Portrait, 2},
                                       {QPageSize::Letter, QPageLayout::Portrait, 2}};
    EXPECT_EQ(vistos, esperados) << "the layout's own A4 landscape until a set-up is accepted";
    // The prints write to the same path, so this reads the last one. It asked for two copies, yet
    // the file holds a single page: copies do not add pages.
    EXPECT_EQ(PaginasPdf(pdf), 1);
    EXPECT_TRUE(m_erros.texts().isEmpty());
}

TEST_P(ReportRunTest, ASecondRunRewritesEveryHeaderText)
{
    Mostra();
    Janela& j = *m_janela;
    // This run fills the headers with the default texts, so a text the second run failed to
    // rewrite would show up as a difference.
    ASSERT_TRUE(Clica(j.B_Visualiza).aberta);
    // The closed preview had taken activation, and Qt gives keyboard focus only within an active
    // window; the fields below are about to be typed in.
    QApplication::setActiveWindow(&j);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));

    j.SetEmpresaSelecionada(2);
    j.dtInicial->setDate(QDate(2026, 2, 1));
    j.dtFinal->setDate(QDate(2026, 2, 28));
    j.cbCliente->setChecked(true);
    Digita(j.nEditCliente, QStringLiteral("10"));
    j.cbRomaneio->setChecked(true);
    Digita(j.nEditRomaneio, QStringLiteral("502"));
    j.cbNotaSaida->setChecked(true);
    Digita(j.nEditNotaSaida, QStringLiteral("1003"));
    j.cbProduto->setChecked(true);
    Digita(j.nEditProduto, QStringLiteral("9"));
    j.cbEtiqueta->setChecked(true);
    Digita(j.nEditEtiqueta, QStringLiteral("14"));
    j.SetOpcaoVisualizacao(1);
    const Previa previa = Clica(j.B_Visualiza);

    ASSERT_TRUE(previa.aberta);
    const QStringList esperado{
        QStringLiteral("( 02) Filial Dois"),  QStringLiteral("01/02/2026 a 28/02/2026"),
        QStringLiteral("10 - Hospital Alfa"), QStringLiteral("14"),
        QStringLiteral("502 - 10/02/2026"),   QStringLiteral("1003 - 20/02/2026"),
        QStringLiteral("9 - Peito")};
    EXPECT_EQ(Cabecalho(*j.ppReportAnalitico), esperado);
    // The run used the analytic layout only, but the summary is written to both.
    EXPECT_EQ(Cabecalho(*j.ppReportSintetico), esperado);
    // Company 2 has no boxes: the new values reached the data set.
    EXPECT_EQ(j.Q_Analitico->recordCount(), 0);
    EXPECT_EQ(previa.paginas, 1);
    EXPECT_TRUE(m_erros.texts().isEmpty());
}

// Having no rows is not an error: both ways out still give one page and no message is shown.
// Company 7 is the one without data here.
TEST_P(ReportRunTest, AnEmptyResultStillPreviewsAndPrintsOneBlankPage)
{
    Mostra();
    Janela& j = *m_janela;
    j.SetEmpresaSelecionada(7);
    const Previa previa = Clica(j.B_Visualiza);
    ASSERT_TRUE(previa.aberta);
    EXPECT_TRUE(j.Q_Sintetico->isActive());
    EXPECT_EQ(j.Q_Sintetico->recordCount(), 0);
    EXPECT_EQ(previa.paginas, 1);
    EXPECT_TRUE(m_mensagens.texts().isEmpty());

    const QString pdf = m_pasta.filePath(QStringLiteral("vazio.pdf"));
    m_impressao.answer(true, [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    });
    Clica(j.B_Imprime);
    // A missing file would give -1, so this also proves that the print took place.
    EXPECT_EQ(PaginasPdf(pdf), 1);
    EXPECT_TRUE(m_erros.texts().isEmpty());
}

TEST_P(ReportRunTest, AnInvalidPeriodWarnsAndOpensNothing)
{
    Mostra();
    Janela& j = *m_janela;
    // One day apart, the smallest inversion the check has to catch.
    j.dtInicial->setDate(QDate(2026, 3, 20));
    j.dtFinal->setDate(QDate(2026, 3, 19));
    for (QToolButton* botao : {j.B_Visualiza, j.B_Imprime}) {
        SCOPED_TRACE(botao->objectName().toStdString());
        EXPECT_FALSE(Clica(botao).aberta);
        EXPECT_FALSE(j.Q_Sintetico->isActive());
        EXPECT_FALSE(j.BotaoClicado) << "the run guard is released";
        // Only meaningful on a window that has had no successful run, because header texts persist
        // from one run to the next.
        EXPECT_EQ(Cabecalho(*j.ppReportSintetico).at(1), QString()) << "no header text is written";
    }
    // One warning for each of the two buttons; neither run got as far as a print dialog.
    EXPECT_EQ(m_mensagens.texts(),
              (QStringList{QStringLiteral("Atenção! Data Inicial maior que Data Final!"),
                           QStringLiteral("Atenção! Data Inicial maior que Data Final!")}));
    EXPECT_TRUE(m_impressao.setups().empty());
    EXPECT_TRUE(m_erros.texts().isEmpty());
}

TEST_P(ReportRunTest, ADatabaseErrorEndsTheRunBeforeTheHeaderAndReachesTheExceptionWindow)
{
    Mostra();
    Janela& j = *m_janela;
    // By the table's owner: on a server the module's session has a role of its own.
    m_banco->execute(QStringLiteral("drop table norva_pcp.lote_entrada"));

    EXPECT_FALSE(Clica(j.B_Visualiza).aberta);
    ASSERT_EQ(m_erros.texts().size(), 1);
    EXPECT_TRUE(m_erros.texts().at(0).contains(QStringLiteral("lote_entrada")))
        << m_erros.texts().at(0).toStdString();
    EXPECT_FALSE(j.Q_Sintetico->isActive());
    // The header is written only after the query has opened, so a failed query leaves even the
    // company text empty.
    EXPECT_EQ(Cabecalho(*j.ppReportSintetico).at(0), QString());
    EXPECT_FALSE(j.BotaoClicado) << "the run guard is released";
}

// The statements a step runs, as the fault injector is asked about them.
QStringList Comandos(const std::function<void()>& passo)
{
    // With no fault set it only records. It observes statements while it is in scope, so the step
    // has to run before it is destroyed.
    db::ScriptedFaults registro;
    passo();
    return registro.statements();
}

// A fault at any statement of a run, the statement failing or the connection dropping
// under it, is reported once, gives the cursor back and releases the run guard, and the
// next run shows its preview as if nothing had happened.
TEST_P(ReportRunTest, AFaultAtAnyStatementOfARunIsReportedOnceAndTheNextRunWorks)
{
    Mostra();
    Janela& j = *m_janela;
    // The first run also fetches what later runs keep (the company's logo); the statements
    // counted are those every run makes.
    const int paginas = Clica(j.B_Visualiza).paginas;
    // An ASSERT inside the lambda leaves only the lambda; the check for an empty list below keeps
    // the loops from passing without testing a single statement.
    const QStringList comandos = Comandos([&] { ASSERT_TRUE(Clica(j.B_Visualiza).aberta); });
    ASSERT_FALSE(comandos.isEmpty());
    // Each recorded statement is hit twice, once by its own failure and once by a dropped
    // connection, so five statements would make ten broken runs.
    for (const bool caiConexao : {false, true}) {
        for (int i = 0; i < comandos.size(); ++i) {
            SCOPED_TRACE((caiConexao ? "connection drops at " : "statement fails at ")
                         + comandos[i].left(120).toStdString());
            // Both message lists keep growing over the loop, so each pass compares with its own
            // starting total. They are added together because a fault may be reported in either
            // window.
            const qsizetype avisos = m_erros.texts().size() + m_mensagens.texts().size();
            {
                // The inner scope removes the injector before the recovery run below, which must
                // meet no faults.
                db::ScriptedFaults falhas;
                falhas.failAtRecorded(comandos, i, caiConexao);
                Clica(j.B_Visualiza);
                // Without this, a fault that never fired would look like a run that survived it.
                EXPECT_EQ(falhas.injected(), 1);
            }
            EXPECT_EQ(m_erros.texts().size() + m_mensagens.texts().size(), avisos + 1)
                << (m_erros.texts() + m_mensagens.texts()).join('\n').toStdString();
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
            EXPECT_FALSE(j.BotaoClicado) << "the run guard is released";
            // After a dropped connection this run also shows that the window gets a working
            // connection back. It must give the same page count as the undisturbed run and add no
            // second message.
            const Previa depois = Clica(j.B_Visualiza);
            EXPECT_TRUE(depois.aberta);
            EXPECT_EQ(depois.paginas, paginas);
            EXPECT_EQ(m_erros.texts().size() + m_mensagens.texts().size(), avisos + 1);
        }
    }
}

// The same for the description a field fetches when left.
TEST_P(ReportRunTest, AFaultWhileAFieldFetchesItsDescriptionIsReportedOnceAndTheNextFetchWorks)
{
    Mostra();
    const Linha cliente = Linhas()[0];
    cliente.marca->setChecked(true);
    // Selecting the old content first makes the typed value replace it instead of being added to
    // it.
    const auto sai = [&](const char* valor) {
        cliente.campo->setFocus();
        cliente.campo->selectAll();
        Digita(cliente.campo, QString::fromLatin1(valor));
    };
    const QStringList comandos = Comandos([&] { sai("20"); });
    ASSERT_FALSE(comandos.isEmpty());
    for (const bool caiConexao : {false, true}) {
        for (int i = 0; i < comandos.size(); ++i) {
            SCOPED_TRACE((caiConexao ? "connection drops at " : "statement fails at ")
                         + comandos[i].left(120).toStdString());
            // Puts the field back to 0 with no injector active and before the messages are
            // counted, so each pass starts from the same value and nothing from this step is taken
            // for the fault's report.
            sai("0");
            const qsizetype avisos = m_erros.texts().size() + m_mensagens.texts().size();
            {
                db::ScriptedFaults falhas;
                falhas.failAtRecorded(comandos, i, caiConexao);
                sai("20");
                EXPECT_EQ(falhas.injected(), 1);
            }
            EXPECT_EQ(m_erros.texts().size() + m_mensagens.texts().size(), avisos + 1)
                << (m_erros.texts() + m_mensagens.texts()).join('\n').toStdString();
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
            sai("0");
            sai("20");
            // The right description after the fault shows that the failed fetch left nothing
            // behind that blocks a new one.
            EXPECT_EQ(cliente.descricao->text(), QStringLiteral("Hospital D'Avila"));
            EXPECT_EQ(m_erros.texts().size() + m_mensagens.texts().size(), avisos + 1);
        }
    }
}

// While the analytic query runs the window answers: the status line counts the rows read
// under the busy cursor. Esc, or closing the window, stops it with no message; the window is
// then usable, or closed.
TEST_P(ReportRunTest, EscOrClosingStopsALongQueryWhoseRowsTheStatusLineCounts)
{
    if (Banco() == testsupport::Backend::QtSqlite)
        GTEST_SKIP() << "Qt's drivers fetch on the calling thread";
    // Enough rows for the query to outlast several ticks of the 5 ms timer, so that the stop
    // arrives while rows are still being read.
    SemeiaCaixas(200000);
    // The count is written with dots between thousands: "1.500" must lose its dot before toInt,
    // which would otherwise fail and give 0.
    const QRegularExpression contagem(QStringLiteral("^([0-9.]+) registros lidos$"));
    for (const bool fecha : {false, true}) {
        SCOPED_TRACE(fecha ? "closing" : "Esc");
        Mostra();
        Janela& j = *m_janela;
        j.SetOpcaoVisualizacao(1);
        QStringList vistos;
        bool ocupado = false;
        bool parou = false;
        QTimer olhador;
        olhador.setInterval(5);
        QObject::connect(&olhador, &QTimer::timeout, [&] {
            // The query finished too early. The preview is closed all the same, because the click
            // below would otherwise stay in its modal loop and the test would hang.
            if (auto* previa = qobject_cast<TF_Preview*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "the query ended before it was stopped";
                previa->B_Sair->click();
                return;
            }
            const QString texto = j.L_Status->text();
            // Nothing is recorded once the stop has been requested, or before the status line has
            // its first text.
            if (parou || texto.isEmpty())
                return;
            vistos << texto;
            ocupado = QGuiApplication::overrideCursor() != nullptr
                      && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
            const QRegularExpressionMatch lido = contagem.match(texto);
            // A count of 0 is not enough: waiting for a row makes sure the stop hits a query that
            // is already delivering.
            if (!lido.hasMatch() || QString(lido.captured(1)).remove('.').toInt() == 0)
                return;
            // Set before the key or click is sent, since handling it may process events and let
            // the timer fire again, which would send a second stop.
            parou = true;
            if (fecha)
                QTest::mouseClick(j.B_Sair, Qt::LeftButton);
            else
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &j,
                                Qt::Key_Escape);
        });
        olhador.start();
        // Returns only when the run has ended; the timer above acts from the event loop that runs
        // inside it.
        j.B_Visualiza->click();
        olhador.stop();

        // If no rows were ever seen, the stop was never sent and the checks below would prove
        // nothing; the texts collected help to tell why.
        ASSERT_TRUE(parou) << vistos.join('|').toStdString();
        for (const QString& texto : vistos)
            EXPECT_TRUE(contagem.match(texto).hasMatch()) << texto.toStdString();
        EXPECT_TRUE(ocupado) << "the busy cursor shows while the rows arrive";
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(j.L_Status->text(), QString());
        EXPECT_FALSE(j.Q_Analitico->isActive());
        EXPECT_FALSE(j.BotaoClicado);
        EXPECT_TRUE(m_mensagens.texts().isEmpty()) << m_mensagens.texts().join('\n').toStdString();
        EXPECT_TRUE(m_erros.texts().isEmpty()) << m_erros.texts().join('\n').toStdString();
        // Esc leaves the window open, while closing it during the query must really close it and
        // not just end the query.
        EXPECT_EQ(j.isVisible(), !fecha);
    }
    // Usable after the stop: a whole run shows its preview.
    Mostra();
    // The last pass closed the window, so it was shown again first; the synthetic layout avoids
    // the long analytic query.
    m_janela->SetOpcaoVisualizacao(0);
    EXPECT_TRUE(Clica(m_janela->B_Visualiza).aberta);
}

// A TEST_P runs only for the parameters it is instantiated with; without this line none of the
// tests above would run.
VEN118_ON_EVERY_BACKEND(ReportRunTest);

} // namespace
