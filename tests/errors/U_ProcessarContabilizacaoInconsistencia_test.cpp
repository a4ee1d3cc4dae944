/*
 * Tests the window that lists accounting inconsistencies, from the rows in the database to its
 * grid, total, report and printing. A case adds its rows first and opens the window after, because
 * the recording step works on what is pending at that moment. Grid cases read the window's model,
 * while report cases run a generator over the window's report and look at the texts or primitives
 * of its pages. Texts are compared in drawing order, so several checks find a row by its date and
 * count positions from there.
 */
#include "BancoErro.h"

#include "errors/RelatorioInconsistencia.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/report/generator.h"
#include "platform/report/textmetrics.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>

namespace {

class InconsistenciaTest : public BancoErro
{
protected:
    // Records the pending inconsistencies and opens the window on them, as the handler does.
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> Abre()
    {
        // The select is run for its side effect and has to come before the list is reopened, or
        // the window would show the list without these rows.
        Executa(QStringLiteral("select norva_fis_pkg_inconsistencia_contabil_grava_inconsistencia()"));
        auto janela = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>();
        janela->ReabreLista();
        return janela;
    }

    // Reads the model with the default display role, so the result is the text the user sees, such
    // as 09/12/2026 for a date given as 2026-12-09.
    static QString Celula(const TF_ProcessarContabilizacaoInconsistencia& janela, int linha, int coluna)
    {
        const QAbstractItemModel* modelo = janela.Grade->model();
        return modelo->data(modelo->index(linha, coluna)).toString();
    }

    // Every text of every page, in drawing order.
    static QStringList Textos(TF_ProcessarContabilizacaoInconsistencia& janela, int* paginas = nullptr)
    {
        // The pages are counted and read only after prepare(). A report whose query is closed
        // makes this helper throw, which the last case relies on.
        report::Generator gerador(*janela.Relatorio);
        gerador.prepare();
        QStringList textos;
        for (int pagina = 0; pagina < gerador.pageCount(); ++pagina)
            textos << gerador.page(pagina).texts();
        if (paginas)
            *paginas = gerador.pageCount();
        return textos;
    }

    // Words of a text, whatever the line breaks between them.
    static QStringList Palavras(const QString& texto)
    {
        // Skipping empty parts drops the pieces that leading or trailing blanks would give, so two
        // texts that differ only in wrapping compare equal.
        return texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    }

    // Each piece, such as "conta001 ", has 9 characters. The loop stops after 34 pieces with 306,
    // and the cut to 300 leaves 33 whole words and a final "con". The numbers make each word
    // distinct, so a lost or swapped one shows.
    static QString Descricao300()
    {
        QString descricao;
        for (int i = 1; descricao.size() < 300; ++i)
            descricao += QStringLiteral("conta%1 ").arg(i, 3, 10, QLatin1Char('0'));
        return descricao.left(300);
    }
};

TEST_P(InconsistenciaTest, HeaderTextsNameTheCompanyAndTheServerDateTwice)
{
    const struct
    {
        double empresa;
        const char* nome;
    } casos[] = {
        {2, "LATICíNIOS SãO JOãO LTDA"},
        {0, "<Todas>"},
        {-1, "<Todas>"},
    };
    for (const auto& caso : casos) {
        m_modulo->SetEmpresa(caso.empresa);
        auto janela = Abre();
        EXPECT_EQ(janela->sEmpresaContabil, QString::fromUtf8(caso.nome)) << caso.empresa;
        // No row was added in this case, so the period cannot come from the listed dates.
        EXPECT_EQ(janela->sPeriodoContabil, QStringLiteral("15/12/2026 a 15/12/2026"));
    }
}

TEST_P(InconsistenciaTest, GridShowsTheListInOrderWithItsColumns)
{
    const QString longa = Descricao300();
    // The rows go in out of order. The grid sorts by date first, so company 7 of 9 December lands
    // between the two rows of company 2.
    Adiciona(2, QStringLiteral("2026-12-10"), 55, QStringLiteral("NFS"), QStringLiteral("1001"), longa);
    Adiciona(7, QStringLiteral("2026-12-09"), 8, QStringLiteral("NFE"), QStringLiteral("77"),
             QStringLiteral("Centro de custo inativo"));
    Adiciona(2, QStringLiteral("2026-12-09"), 3, QStringLiteral("CTE"), QStringLiteral("9"),
             QStringLiteral("Histórico padrão ausente"));
    auto janela = Abre();

    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Inconsistências Contábeis"));
    EXPECT_EQ(janela->B_Imprime->text(), QStringLiteral("&Imprime"));
    EXPECT_EQ(janela->B_Imprime->toolTip(), QStringLiteral("Imprimir o relatório"));
    const QAbstractItemModel* modelo = janela->Grade->model();
    QStringList titulos;
    for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
        titulos << modelo->headerData(coluna, Qt::Horizontal).toString();
        EXPECT_EQ(modelo->headerData(coluna, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
                  int(Qt::AlignCenter));
    }
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Empresa"), QStringLiteral("Data"),
                                    QStringLiteral("Chave"), QStringLiteral("Espécie"),
                                    QStringLiteral("Documento"), QStringLiteral("Descrição")}));
    // Only the first five columns have their width checked. The sixth, the description, is left
    // out of the loop.
    const int larguras[] = {76, 74, 69, 126, 146};
    for (int coluna = 0; coluna < 5; ++coluna)
        EXPECT_EQ(janela->Grade->columnWidth(coluna), larguras[coluna]) << coluna;

    // Fatal, because the cell checks below need all three rows.
    ASSERT_EQ(modelo->rowCount(), 3);
    EXPECT_EQ((QStringList{Celula(*janela, 0, 0), Celula(*janela, 0, 1), Celula(*janela, 0, 2),
                           Celula(*janela, 0, 3), Celula(*janela, 0, 4)}),
              (QStringList{QStringLiteral("2"), QStringLiteral("09/12/2026"), QStringLiteral("3"),
                           QStringLiteral("CTE"), QStringLiteral("9")}));
    EXPECT_EQ(Celula(*janela, 1, 3), QStringLiteral("NFE"));
    EXPECT_EQ(Celula(*janela, 2, 5), longa.left(250)) << "the grid shows the description cut";
    EXPECT_EQ(janela->Label_Total->text(), QStringLiteral("Total:3"));
}

TEST_P(InconsistenciaTest, FooterCountsEveryRowWithThousandsSeparators)
{
    // The recursive query yields i from 1 to 1234, and count() over the function call adds one
    // inconsistency for each i while returning a single row.
    Executa(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 1234)"
                           " select count(norva_fis_pkg_inconsistencia_contabil_adiciona(1, '2026-12-01', i,"
                           " 'NFS', cast(i as varchar(10)), 'sem conta')) from n"));
    // One transaction for the whole list: recorded row by row it takes a sync per row.
    Executa(QStringLiteral("begin"));
    Executa(QStringLiteral("select norva_fis_pkg_inconsistencia_contabil_grava_inconsistencia()"));
    Executa(QStringLiteral("commit"));
    // Abre is not used here: the list was already recorded in the transaction above. ReabreLista
    // is not called either, so the constructor alone has to load the rows.
    auto janela = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>();
    EXPECT_EQ(janela->Grade->model()->rowCount(), 1234);
    EXPECT_EQ(janela->Label_Total->text(), QStringLiteral("Total:1.234"));
}

TEST_P(InconsistenciaTest, ReportPrintsEveryRowWithTheWholeDescription)
{
    const QString longa = Descricao300();
    Adiciona(2, QStringLiteral("2026-12-10"), 55, QStringLiteral("NFS"), QStringLiteral("1001"), longa);
    // The two line breaks make three printed lines, the middle one empty.
    Adiciona(2, QStringLiteral("2026-12-09"), 3, QStringLiteral("CTE"), QStringLiteral("9"),
             QStringLiteral("Histórico padrão ausente\n\nrevisar"));
    m_modulo->SetEmpresa(2);
    auto janela = Abre();
    int paginas = 0;
    const QStringList textos = Textos(*janela, &paginas);
    // With a single page the footer texts occur once and the last text drawn is page number 1. The
    // position arithmetic below depends on that.
    ASSERT_EQ(paginas, 1);

    for (const char* fixo :
         {"Relação Inconsistências Contabilização", "Empresa:", "Período:", "Empresa", "Data", "Chave",
          "Espécie", "Documento", "Descrição", "Norva - Sistemas Corporativos - RB", "Emissão:", "Pag.:"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(fixo))) << fixo;
    EXPECT_TRUE(textos.contains(QStringLiteral("LATICíNIOS SãO JOãO LTDA")));
    EXPECT_TRUE(textos.contains(QStringLiteral("15/12/2026 a 15/12/2026")));
    EXPECT_TRUE(textos.contains(QStringLiteral("16/12/2026"))) << "the print date, from the local clock";
    EXPECT_EQ(textos.last(), QStringLiteral("1"));

    // The row dates differ from the 15th in the header and the 16th of the print date, so the
    // first match is the detail row itself.
    const int primeira = textos.indexOf(QStringLiteral("09/12/2026"));
    const int segunda = textos.indexOf(QStringLiteral("10/12/2026"));
    ASSERT_GE(primeira, 0);
    ASSERT_GT(segunda, primeira);
    // The company is drawn just before the date, hence the start at primeira - 1. Five column
    // values and three description lines make the 8 texts.
    EXPECT_EQ(textos.mid(primeira - 1, 8),
              (QStringList{QStringLiteral("2"), QStringLiteral("09/12/2026"), QStringLiteral("3"),
                           QStringLiteral("CTE"), QStringLiteral("9"),
                           QStringLiteral("Histórico padrão ausente"), QString(), QStringLiteral("revisar")}))
        << "empty lines of a description are kept";
    // From the date at segunda, the key, kind and document take the next three places, so the
    // description starts at segunda + 4. It ends before the first footer text.
    const QStringList descricao = textos.mid(
        segunda + 4, textos.indexOf(QStringLiteral("Norva - Sistemas Corporativos - RB")) - segunda - 4);
    EXPECT_GT(descricao.size(), 3) << "the long description wraps over several lines";
    // Wrapping puts line breaks where blanks were, so the words are compared and not the raw text.
    EXPECT_EQ(Palavras(descricao.join(QLatin1Char(' '))), Palavras(longa));
}

TEST_P(InconsistenciaTest, DetailBandStretchesWithTheDescription)
{
    // The long row has the earlier date and is printed first, so the distance down to the short
    // row shows how far its band stretched.
    Adiciona(2, QStringLiteral("2026-12-10"), 55, QStringLiteral("NFS"), QStringLiteral("1001"),
             Descricao300());
    Adiciona(2, QStringLiteral("2026-12-11"), 56, QStringLiteral("NFS"), QStringLiteral("1002"),
             QStringLiteral("curta"));
    auto janela = Abre();
    report::Generator gerador(*janela->Relatorio);
    gerador.prepare();
    const report::Page pagina = gerador.page(0);
    double topoLonga = -1;
    double topoCurta = -1;
    int linhasLonga = 0;
    for (const report::Primitive& primitiva : pagina.primitives()) {
        if (primitiva.kind != report::Primitive::Kind::Text)
            continue;
        const QString texto = pagina.text(primitiva);
        if (texto == QStringLiteral("1001"))
            topoLonga = primitiva.rect.top();
        if (texto == QStringLiteral("1002"))
            topoCurta = primitiva.rect.top();
        // Counts the wrapped lines of the long description. The other one, "curta", does not match
        // the prefix.
        if (texto.startsWith(QStringLiteral("conta")))
            ++linhasLonga;
    }
    ASSERT_GT(linhasLonga, 1);
    const double linha = report::TextMetrics::lineHeightMm(
        report::TextMetrics::font(QStringLiteral("Arial"), 8.0));
    // The band grows by as much as the wrapped text passes the bottom of its one-line box.
    EXPECT_NEAR(topoCurta - topoLonga, 3.704 + linhasLonga * linha - 3.440, 1e-6);
}

TEST_P(InconsistenciaTest, ImprimeSendsTheReportToThePrinter)
{
    Adiciona(2, QStringLiteral("2026-12-10"), 55, QStringLiteral("NFS"), QStringLiteral("1001"),
             QStringLiteral("Conta contábil não informada"));
    auto janela = Abre();
    const QString arquivo = m_pasta.filePath(QStringLiteral("impresso.pdf"));
    // Accepts the next printer dialog and redirects the printer to a PDF file, so the case needs
    // no real printer and can inspect the output.
    m_impressoras.answer(true, [arquivo](QPrinter& impressora) {
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(arquivo);
    });
    janela->B_Imprime->click();
    ASSERT_EQ(m_impressoras.setups().size(), 1u);
    // The dialog is offered the real page count, so the pages must be known before it opens.
    EXPECT_EQ(m_impressoras.setups()[0].maxPage, 1);
    QFile impresso(arquivo);
    ASSERT_TRUE(impresso.open(QIODevice::ReadOnly));
    EXPECT_TRUE(impresso.read(4) == "%PDF");
    EXPECT_EQ(janela->Relatorio->device(), report::Report::Device::Printer);

    // Cancelling the printer's dialog prints nothing and reports nothing.
    impresso.close();
    // Removed so that a file found after the second click could only come from that click. No
    // second answer was given, and the dialog then counts as cancelled.
    QFile::remove(arquivo);
    janela->B_Imprime->click();
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(m_caixas.messages().empty());
}

TEST_P(InconsistenciaTest, AClosedListFailsToPrintInsteadOfPrintingNothing)
{
    Adiciona(2, QStringLiteral("2026-12-10"), 55, QStringLiteral("NFS"), QStringLiteral("1001"),
             QStringLiteral("Conta contábil não informada"));
    auto janela = Abre();
    // The query is closed behind the open window. The report must then throw, since a page without
    // rows would read as a list without inconsistencies.
    janela->Q_Inconsistencia->close();
    EXPECT_THROW(Textos(*janela), db::Error);
}

// TEST_P cases run only for the parameters of an instantiation, so without this line none of the
// cases above would run.
VEN118_ON_EVERY_BACKEND(InconsistenciaTest);

} // namespace
