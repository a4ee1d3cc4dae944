/*
 * Prints the analytic report through the loaded plug-in and checks the PDF it produces. The
 * fixture fills the database, selects company 1 on the host's session, then loads and binds the
 * library. The test clicks the report window's own controls while a scripted print dialog sends
 * the output to a file. The external program pdftotext turns that file into text, from which the
 * page numbers and grand totals are read.
 */
#include "hostfixture.h"

#include "platform/ui/testing/recordingexceptionhook.h"
#include "platform/ui/testing/scriptedprintdialogs.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <optional>

namespace {

// Company 1 shipped 6,000 boxes on 10/12/2026: two invoices, two products, a box a line of
// the analytic layout, enough rows for a long fetch and pages for every core.
const char* const kExpedicao = R"sql(
delete from main.usuario_empresa;
delete from norva_fis.empresa;
delete from norva_fin.cliente;
delete from norva_ven.produto;
delete from norva_ven.romaneio;
delete from norva_ven.pedido;
delete from norva_mat.nota_saida;
delete from norva_ven.item_pedido;
delete from norva_ven.item_pedido_lote;
delete from norva_pcp.lote_entrada;
insert into main.usuario_empresa values ('NORVA$ADMIN', 1);
insert into norva_fis.empresa (codigo_empresa, razao_social) values (1, 'Norva Hospitalar');
insert into norva_fin.cliente (codigo_cliente, razao_social) values (10, 'Hospital Alfa'), (20, 'Hospital Beta');
insert into norva_ven.produto values (1, '9', 'Peito', 'ANV9', 1), (2, '10', 'Coxa', 'ANV10', 0);
insert into norva_ven.romaneio values (500, 1, '2026-12-10 08:15:00', null);
insert into norva_ven.pedido values (100, 1, 10, 500, null), (101, 1, 20, 500, null);
insert into norva_mat.nota_saida values
  (1, 1, 1000, '1', '2026-12-10', 10, 100, 500), (2, 1, 1001, '1', '2026-12-10', 20, 101, 500);
insert into norva_ven.item_pedido values (1, 100, 1, 1, 'L'), (2, 100, 2, 1, 'L'), (3, 101, 1, 1, 'L');
insert into norva_ven.item_pedido_lote values (1, 1), (2, 2), (3, 3);
insert into norva_pcp.lote_entrada
  with recursive n(i) as (select 0 union all select i + 1 from n where i < 5999)
  select 100 + i, 1 + (i / 2000) % 2, 1 + i / 2000, 7001, 9000 + i / 40, '2027-06-01', 1, 2 + i % 5, 0.5,
         50000 + i from n;
)sql";

QString pdfText(const QString& path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Also false when the program cannot be started. The empty result then leaves the page total
    // at 0, and the test fails instead of passing on nothing.
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return QString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The ERP's user prints the analytic layout from the report window of the loaded plug-in.
class PrintingTest : public HostFixture, public testing::WithParamInterface<testsupport::Backend>
{
protected:
    testsupport::Backend backend() const override { return GetParam(); }

    void SetUp() override
    {
        HostFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The generated rows count i from 0 to 5999. Integer division by 2000 splits them into
        // three groups of 2,000, whose second column runs 1, 2, 1.
        database().execute(QString::fromUtf8(kExpedicao));
        // Chosen before the binding, on the session whose connection DBSync adopts, so the report
        // sees company 1.
        hostValue(QStringLiteral("select norva_pkg_norva_set_empresa(1)"));
        loadPlugin();
        m_plugin->DBSync(0, m_host.handle(), 0);
        // After the binding, which installs the exception window as the hook.
        m_errors.emplace();
    }

    void TearDown() override
    {
        // The recording hook was put over the one the binding installed, so it comes off before
        // the base class unloads the plug-in.
        m_errors.reset();
        HostFixture::TearDown();
    }

    // Optional because it must be built late: a plain member would exist before SetUp, and the
    // binding would then replace it.
    std::optional<ui::RecordingExceptionHook> m_errors;
    ui::ScriptedPrintDialogs m_printer;
};

// Pages are built on every core, on copies of the layout the plug-in made, from rows fetched
// beside their storing: every page is there, numbered in order, with the grand totals last.
TEST_P(PrintingTest, TheAnalyticLayoutPrintsToAFileOnEveryCore)
{
    m_plugin->Ex_F_RConferenciaExpedicaoRastreio(0, 0);
    auto* window = moduleMainWindow()->findChild<QDialog*>(QStringLiteral("F_RConferenciaExpedicaoRastreio"));
    ASSERT_NE(window, nullptr);
    window->findChild<QAbstractButton*>(QStringLiteral("rgopcaoVisualizacao_1"))->click();
    const QString pdf = m_dir.filePath(QStringLiteral("expedicao.pdf"));
    // Queued before the print button is clicked, since the dialog asks for its answer during that
    // click.
    m_printer.answer(true, [pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    });
    window->findChild<QAbstractButton*>(QStringLiteral("B_Imprime"))->click();
    EXPECT_TRUE(m_errors->texts().isEmpty()) << m_errors->texts().join('\n').toStdString();

    const QString text = pdfText(pdf);
    const QRegularExpression pageFooter(QStringLiteral("Página (\\d+) de (\\d+)"));
    QList<int> numbers;
    int total = 0;
    for (auto match = pageFooter.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch page = match.next();
        numbers << page.captured(1).toInt();
        total = page.captured(2).toInt();
    }
    // Guards the comparison below as well: with no footers found, both lists would be empty and
    // equal.
    ASSERT_GT(total, 100);
    QList<int> expected;
    for (int page = 1; page <= total; ++page)
        expected << page;
    // Equality with 1 to total catches a lost, repeated or misplaced page.
    EXPECT_EQ(numbers, expected);
    EXPECT_GE(text.count(QStringLiteral("Nota Saída:")), 2);
    // pdftotext ends a page with a form feed and section() counts from 0, so total - 1 picks the
    // last page.
    const QString last = text.section(QLatin1Char('\f'), total - 1, total - 1);
    // The values 2 + i % 5 average 4, so 6,000 rows give 24,000; the extra 0.5 per row adds 3,000
    // and makes 27,000.
    EXPECT_TRUE(
        last.contains(QRegularExpression(QStringLiteral("6000\\s+6000\\s+24,000\\.000\\s+27,000\\.000"))))
        << last.toStdString();
}

VEN118_ON_EVERY_BACKEND(PrintingTest);

} // namespace
