/*
 * Feeds small sets of invoice rows to the two layouts of a shipping report, one with a
 * label-number column and one without, and checks the pages that come out. The usual path is
 * adiciona to load rows, gera to turn a layout into pages, then coluna or a walk over the page's
 * primitives to read back what was drawn and where. The fixture's rows and layouts are shared
 * state within one test, so tests that loop over several data sets call limpa before loading the
 * next. Much of the checking is about state carried between bands: when a product code or subtotal
 * is shown, and what a page break does to that.
 */
#include "LayoutFixture.h"

#include "platform/report/band.h"
#include "platform/report/component.h"
#include "platform/report/group.h"
#include "platform/report/label.h"
#include "platform/report/textmetrics.h"

#include <QSet>
#include <QTemporaryDir>

namespace {

// Horizontal positions that coluna uses to pick out one column's texts. They mirror the layouts'
// geometry, so moving a column in a layout means changing its number here too. Both layouts share
// these two positions, unlike some columns further right.
constexpr double kProduto = 0.8;
constexpr double kPeso = 245.8;

// How the code and weight columns read, top to bottom over the whole report, for an
// invoice shape: lines, then the totals that print.
struct CasoBandas
{
    // Becomes the suffix of the generated test name, so it must be unique among the cases and hold
    // only letters, digits or underscores, as GoogleTest requires.
    const char* nome;
    // Rows in report order. The leading values are invoice number, product code and weight; a
    // short initializer leaves the remaining fields at their defaults.
    std::vector<LayoutLinha> linhas;
    QStringList codigos;
    // Each printed weight in order, subtotals mixed in with the lines, so a missing, extra or
    // misplaced total changes the list.
    QStringList pesos;
};

// Joins the shared fixture with a case parameter. Each case runs against both layouts inside one
// test body, so the two must agree on when codes and subtotals appear.
class LayoutBandasTest : public LayoutFixture, public testing::WithParamInterface<CasoBandas>
{};

TEST_P(LayoutBandasTest, CodesAndSubtotals)
{
    for (bool analitico : {true, false}) {
        SCOPED_TRACE(analitico ? "analítico" : "sintético");
        adiciona(GetParam().linhas, analitico);
        // The conditional operator needs a common type for its two branches. Casting one layout to
        // the base makes the other convert as well, and the result stays a reference to the
        // fixture's own object.
        LayoutConferencia& layout = analitico ? static_cast<LayoutConferencia&>(m_analitico) : m_sintetico;
        const std::vector<report::Page> paginas = gera(layout);
        // An ASSERT leaves the test body on failure, which keeps the indexing of the first page
        // below from running on an empty vector.
        ASSERT_EQ(paginas.size(), 1u);
        EXPECT_EQ(coluna(paginas[0], kProduto), GetParam().codigos);
        EXPECT_EQ(coluna(paginas[0], kPeso), GetParam().pesos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Invoices, LayoutBandasTest,
    testing::Values(
        // Neither subtotal repeats the single line; the grand total always prints.
        CasoBandas{"OneLine", {{1, "10", "1.5"}}, {"10"}, {"1,500", "1,500"}},
        CasoBandas{"OneProductThreeLines",
                   {{1, "10", "1"}, {1, "10", "2"}, {1, "10", "3"}},
                   {"10"},
                   {"1,000", "2,000", "3,000", "6,000", "6,000"}},
        CasoBandas{"TwoProductsOneLineEach",
                   {{1, "10", "1"}, {1, "11", "2"}},
                   {"10", "11"},
                   {"1,000", "2,000", "3,000", "3,000"}},
        CasoBandas{"NegativeWeightsAndThousands",
                   {{1, "10", "-1.5"}, {1, "10", "1234.5"}},
                   {"10"},
                   {"-1,500", "1.234,500", "1.233,000", "1.233,000"}},
        // Each invoice starts clean: the second one's single product line shows its code.
        CasoBandas{"TwoInvoicesOfTheSameProduct",
                   {{1, "10", "1"}, {1, "10", "2"}, {2, "10", "4"}},
                   {"10", "10"},
                   {"1,000", "2,000", "3,000", "4,000", "7,000"}},
        CasoBandas{"ProductWithTwoLinesAndAnother",
                   {{1, "10", "1"}, {1, "10", "2"}, {1, "11", "4"}},
                   {"10", "11"},
                   {"1,000", "2,000", "3,000", "4,000", "7,000", "7,000"}}),
    [](const testing::TestParamInfo<CasoBandas>& info) { return std::string(info.param.nome); });

// The group breaks on the invoice, not on its series: rows of series A and B share one header and
// one running state. The weights show it, since 1 and 2 are summed into a single product total of
// 3 before the grand total.
TEST_F(LayoutFixture, AnotherSeriesOfTheSameInvoiceStaysInTheGroup)
{
    adiciona({{1, "10", "1", "A"}, {1, "10", "2", "B"}});
    const std::vector<report::Page> paginas = gera(m_analitico);
    ASSERT_EQ(paginas.size(), 1u);
    const QStringList textos = paginas[0].texts();
    EXPECT_EQ(textos.count("Nota Saída:"), 1);
    EXPECT_EQ(coluna(paginas[0], 186.6), QStringList{"A"}) << "the header shows the group's first row";
    EXPECT_EQ(coluna(paginas[0], kPeso), (QStringList{"1,000", "2,000", "3,000", "3,000"}));
}

TEST_F(LayoutFixture, ContinuedInvoiceReprintsItsHeaderAndClearsTheState)
{
    // 49 lines fill the first page under the invoice header; the lines after the break are
    // seen afresh, while the running sum still covers the whole product.
    struct Caso
    {
        int linhas;
        // Weights expected on the second page. With 50 lines only one falls there, so the product
        // counts as single-line since the reprint and gets no total: just the line and the grand
        // total. With 51, two lines fall there and the product total returns, covering all 51
        // lines and not just those two.
        QStringList pesosPagina2;
    };
    const Caso casos[] = {
        {50, {"1,000", "50,000"}},
        {51, {"1,000", "1,000", "51,000", "51,000"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.linhas);
        // Both cases use the same fixture, so the rows of the previous case are cleared before the
        // next load.
        limpa();
        std::vector<LayoutLinha> linhas(size_t(caso.linhas), LayoutLinha{1, "10", "1"});
        adiciona(linhas);
        const std::vector<report::Page> paginas = gera(m_analitico);
        ASSERT_EQ(paginas.size(), 2u);
        EXPECT_EQ(coluna(paginas[0], kPeso).size(), 49);
        EXPECT_EQ(coluna(paginas[0], kProduto), QStringList{"10"});
        EXPECT_EQ(paginas[1].texts().count("Nota Saída:"), 1) << "header reprinted";
        EXPECT_EQ(coluna(paginas[1], kProduto), QStringList{"10"}) << "code shown again";
        EXPECT_EQ(coluna(paginas[1], kPeso), caso.pesosPagina2);
        EXPECT_TRUE(paginas[1].texts().contains("Página 2 de 2"));
        // A new generator is asked straight for the second page (indexes start at zero). Equality
        // with the sequential result shows that the band state at a page's start does not depend
        // on which pages were built before it.
        report::Generator avulso(m_analitico);
        ASSERT_TRUE(avulso.prepare());
        EXPECT_TRUE(avulso.page(1) == paginas[1]) << "a page built alone matches the page built in sequence";
    }
}

// The second invoice would start on the first page, below 40 lines, but its 20 lines do not fit in
// what is left. Keeping the group together moves it whole to the next page, so each page shows
// exactly one product code.
TEST_F(LayoutFixture, InvoiceThatFitsTheNextPageIsNotSplit)
{
    std::vector<LayoutLinha> linhas(40, LayoutLinha{1, "10", "1"});
    // The fill value of resize applies only to the added elements: indexes 0 to 39 stay with
    // invoice 1, and 40 to 59 become the 20 lines of invoice 2.
    linhas.resize(60, LayoutLinha{2, "11", "1"});
    adiciona(linhas);
    const std::vector<report::Page> paginas = gera(m_analitico);
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(coluna(paginas[0], kProduto), QStringList{"10"});
    EXPECT_EQ(coluna(paginas[1], kProduto), QStringList{"11"});
    EXPECT_EQ(coluna(paginas[1], kPeso).size(), 20 + 1 + 1) << "lines, product total, grand total";
}

// Compares the last value of each total column with sums made independently from the input. The
// data changes invoice every 25 rows, giving 12 invoices, and product every 7 rows, cycling
// through codes 10 to 13, so many group breaks lie between the first row and the grand total.
TEST_F(LayoutFixture, GrandTotalsSumTheData)
{
    std::vector<LayoutLinha> linhas;
    double peso = 0.0;
    for (int i = 0; i < 300; ++i) {
        // Builds weights from -120 to 879 with three decimals that follow the row number: row 1
        // gives -83.001 and row 4 gives 28.004. Mixed signs and non-zero decimals expose a sum
        // that drops rows or rounds early.
        const QString valor = QString::number((i * 37 % 1000) - 120) + "."
                              + QString::number(i % 1000).rightJustified(3, '0');
        linhas.push_back({1 + i / 25, QString::number(10 + (i / 7) % 4), valor});
        // The expected sum is parsed from the same text given to the report, so it includes the
        // effect of the minus sign on the decimals.
        peso += valor.toDouble();
    }
    adiciona(linhas);
    const std::vector<report::Page> paginas = gera(m_analitico);
    const QStringList pesos = coluna(paginas.back(), kPeso);
    const QStringList brutos = coluna(paginas.back(), 263.5);
    const QStringList volumes = coluna(paginas.back(), 202.5);
    const QStringList pecas = coluna(paginas.back(), 216.8);
    report::FormatSettings separadores;
    // The section after the semicolon formats negative values. Gross weight below is net plus
    // 150.0, which is 0.5 for each of the 300 rows; likewise the counts 300 and 600 mean one
    // volume and two pieces per row.
    EXPECT_EQ(pesos.last(), report::DisplayFormat("#,0.000;-#,0.000").format(QVariant(peso), separadores));
    EXPECT_EQ(brutos.last(),
              report::DisplayFormat("#,0.000;-#,0.000").format(QVariant(peso + 150.0), separadores));
    EXPECT_EQ(volumes.last(), "300");
    EXPECT_EQ(pecas.last(), "600");
}

TEST_F(LayoutFixture, HeaderAndFooter)
{
    adiciona({{1, "10", "1"}});
    // Indexed by the numeric value of Filtro, so the order here must follow the enumerators. The
    // distinct texts catch a swap: "123" must land in the Etiqueta label and the only "Todas" must
    // come back as the Nota filter.
    const QString textos[] = {"Empresa X",     "01/11/2026 a 01/12/2026", "0 - < Todos >", "123",
                              "0 - < Todos >", "0 - < Todas >",           "0 - < Todos >"};
    for (int i = 0; i < 7; ++i)
        m_analitico.setFiltro(LayoutConferencia::Filtro(i), textos[i]);
    const std::vector<report::Page> paginas = gera(m_analitico);
    ASSERT_EQ(paginas.size(), 1u);
    const QStringList todos = paginas[0].texts();
    for (const char* texto : {"Conferência de Expedição (Hospitalar)",
                              "Analítico",
                              "VEN118",
                              "Empresa:",
                              "Período:",
                              "Cliente:",
                              "Etiqueta",
                              "Romaneio:",
                              "Nota:",
                              "Produto:",
                              "Usuário",
                              "NORVA$ADMIN",
                              "Emissão",
                              "15/12/2026 10:30",
                              "Página 1 de 1",
                              "Empresa X",
                              "01/11/2026 a 01/12/2026",
                              "0 - < Todas >",
                              "01/12/2026",
                              "31/03/2027",
                              "Hospital Central"})
        EXPECT_TRUE(todos.contains(texto)) << texto;
    EXPECT_EQ(m_analitico.findChild<report::Label*>("pplblAnaliticoEtiqueta")->caption(), "123");
    EXPECT_EQ(m_analitico.filtro(LayoutConferencia::Filtro::Nota), "0 - < Todas >");

    // Where the texts and the code box stand on the paper, in millimetres.
    const auto posicao = [&paginas](const QString& texto) {
        for (const report::Primitive& primitiva : paginas[0].primitives()) {
            if (primitiva.kind == report::Primitive::Kind::Text && paginas[0].text(primitiva) == texto)
                return primitiva.rect.topLeft();
        }
        return QPointF(-1, -1);
    };
    // Each expected point is the page margin, 8.0 across and 6.35 down, plus the label's offset in
    // the header. The first one is therefore (31.0, 24.85).
    EXPECT_EQ(posicao("Empresa X"), QPointF(8.0 + 23.0, 6.35 + 18.5));
    EXPECT_EQ(posicao("123"), QPointF(8.0 + 23.0, 6.35 + 30.2));
    EXPECT_EQ(posicao("0 - < Todas >"), QPointF(8.0 + 115.4, 6.35 + 22.5));
    // Measured up from the paper's foot: page height 210.0, less the margin 6.35 and the footer
    // band's height 5.3, plus the label's offset 1.2 inside the band, which gives 199.55.
    EXPECT_EQ(posicao("Página 1 de 1").y(), 210.0 - 6.35 - 5.3 + 1.2) << "footer at the bottom margin";
    // Counting rectangles makes the geometry check meaningful: without the final count, a page
    // with no box at all would pass the loop.
    int caixas = 0;
    for (const report::Primitive& primitiva : paginas[0].primitives()) {
        if (primitiva.kind != report::Primitive::Kind::Rect)
            continue;
        ++caixas;
        EXPECT_EQ(primitiva.rect, QRectF(8.0 + 268.2, 6.35 + 27.7, 14.5, 5.8));
        EXPECT_EQ(paginas[0].style(primitiva).fill, QColor(192, 192, 192));
    }
    EXPECT_EQ(caixas, 1);
}

TEST_F(LayoutFixture, EveryTextFitsItsBox)
{
    // The widest values a page carries: an invoice issued late in the evening, a nine-digit
    // label, weights in the thousands, two-digit page numbers in the footer's wording.
    std::vector<LayoutLinha> linhas;
    // Three invoices of 40 lines whose product code changes on every row, so each line shows its
    // code and the product column is full as well.
    for (int i = 0; i < 120; ++i)
        linhas.push_back({1 + i / 40, QString::number(10 + i % 3), QStringLiteral("9876.5"), "1", 500,
                          100001501 + i, QTime(21, 34, 30)});
    for (bool analitico : {true, false}) {
        SCOPED_TRACE(analitico ? "analítico" : "sintético");
        limpa();
        adiciona(linhas, analitico);
        LayoutConferencia& layout = analitico ? static_cast<LayoutConferencia&>(m_analitico) : m_sintetico;
        const QString textos[] = {"( 01) Norva Alimentação Hospitalar Ltda",
                                  "01/11/2026 a 01/12/2026",
                                  "0 - < Todos >",
                                  "100001501",
                                  "0 - < Todos >",
                                  "0 - < Todas >",
                                  "0 - < Todos >"};
        for (int i = 0; i < 7; ++i)
            layout.setFiltro(LayoutConferencia::Filtro(i), textos[i]);
        const std::vector<report::Page> paginas = gera(layout);
        ASSERT_GE(paginas.size(), 2u);
        int vistos = 0;
        for (const report::Primitive& primitiva : paginas[1].primitives()) {
            if (primitiva.kind != report::Primitive::Kind::Text)
                continue;
            ++vistos;
            const QString texto = paginas[1].text(primitiva);
            // The issue time to the second is drawn a little narrower, whole, in its box.
            const double folga = texto == QLatin1String("01/12/2026 21:34:30") ? 1.0 / 0.85 : 1.0;
            EXPECT_LE(report::TextMetrics::widthMm(paginas[1].style(primitiva).font, texto),
                      primitiva.rect.width() * folga)
                << texto.toStdString();
        }
        // Guards against an empty pass: the width checks prove little if the page carried few
        // texts.
        EXPECT_GT(vistos, 100);
        EXPECT_TRUE(paginas[1].texts().contains("01/12/2026 21:34:30")) << "the issue time to the second";
    }
}

TEST_F(LayoutFixture, ClientCodeAndNameKeepAGap)
{
    for (bool analitico : {true, false}) {
        SCOPED_TRACE(analitico ? "analítico" : "sintético");
        limpa();
        adiciona({{1, "10", "1"}}, analitico);
        const std::vector<report::Page> paginas = gera(
            analitico ? static_cast<LayoutConferencia&>(m_analitico) : m_sintetico);
        ASSERT_EQ(paginas.size(), 1u);
        // Both rectangles start null and stay so when their text is not found, which the
        // ASSERT_FALSE checks below turn into a failure before the gap is measured.
        QRectF codigo;
        QRectF nome;
        for (const report::Primitive& primitiva : paginas[0].primitives()) {
            if (primitiva.kind != report::Primitive::Kind::Text)
                continue;
            if (paginas[0].text(primitiva) == QLatin1String("77"))
                codigo = primitiva.rect;
            else if (paginas[0].text(primitiva) == QLatin1String("Hospital Central"))
                nome = primitiva.rect;
        }
        ASSERT_FALSE(codigo.isNull());
        ASSERT_FALSE(nome.isNull());
        // The code is right-aligned in its box, the name left-aligned in its own.
        EXPECT_GE(nome.left() - codigo.right(), 1.0);
    }
}

// The invoice header's column headings with no line below them: the header ends the page.
bool cabecalhoSozinho(const report::Page& pagina)
{
    // Tracks the lowest heading and the lowest line on the page. Starting both at -1 makes a page
    // with neither return false, as -1 is not above -1, while a page with a heading and no line
    // returns true. A heading at 190 below a last line at 60 also returns true.
    double cabecalho = -1.0;
    double linha = -1.0;
    for (const report::Primitive& primitiva : pagina.primitives()) {
        if (primitiva.kind != report::Primitive::Kind::Text)
            continue;
        if (pagina.text(primitiva) == QLatin1String("Peso Bruto"))
            cabecalho = std::max(cabecalho, primitiva.rect.top());
        else if (pagina.text(primitiva) == QLatin1String("L2612345"))
            linha = std::max(linha, primitiva.rect.top());
    }
    return cabecalho > linha;
}

TEST_F(LayoutFixture, InvoiceHeaderNeverEndsAPageAlone)
{
    // An invoice longer than a page is not kept together, so its header can meet the page's
    // foot; after 43 lines of the first invoice only the second one's header has room.
    for (bool analitico : {true, false}) {
        // Steps through counts on both sides of the critical 43, so the second header meets the
        // page's foot at several distances. The 60 lines of the second invoice exceed the 49 that
        // fit on a page, which rules out moving the group whole.
        for (int linhasPrimeira = 40; linhasPrimeira <= 46; ++linhasPrimeira) {
            SCOPED_TRACE(testing::Message() << (analitico ? "analítico " : "sintético ") << linhasPrimeira);
            limpa();
            std::vector<LayoutLinha> linhas(size_t(linhasPrimeira), LayoutLinha{1, "10", "1"});
            linhas.resize(size_t(linhasPrimeira) + 60, LayoutLinha{2, "11", "1"});
            adiciona(linhas, analitico);
            const std::vector<report::Page> paginas = gera(
                analitico ? static_cast<LayoutConferencia&>(m_analitico) : m_sintetico);
            for (size_t i = 0; i < paginas.size(); ++i)
                EXPECT_FALSE(cabecalhoSozinho(paginas[i])) << "page " << i + 1;
        }
    }
}

TEST_F(LayoutFixture, InvoiceTotalAfterAReprintFollowsWhereTheLastProductBegan)
{
    // One invoice of two products over two pages. A reprinted header clears the state but not
    // the bands' visibility: when the last product began on the first page, after a line of
    // the invoice, its total prints after the reprint wherever the break fell (inside the last
    // product, before its total, before the invoice's total); when it began right after the
    // reprinted header, or after it behind the first product's total, it gets none.
    struct Caso
    {
        // Line count of product "10", which opens the invoice; ultimo below is the line count of
        // the product that follows it.
        int primeiro;
        const char* ultimoProduto;
        int ultimo;
        // Whether the invoice total is expected on the second page, next to the grand total that
        // prints either way.
        bool totalDaNota;
    };
    std::vector<Caso> casos;
    // Moving the line count one step at a time shifts the break through the end of the last
    // product. The next loop does the same with a long first product and a last product of only
    // two lines.
    for (int linhas = 45; linhas <= 49; ++linhas)
        casos.push_back({2, "20", linhas, true});
    for (int linhas = 44; linhas <= 47; ++linhas)
        casos.push_back({linhas, "100", 2, true});
    // With 48 or 49 lines ahead of it, the last product begins only on the second page, where the
    // reprint has already cleared the state. To the bands the invoice then seems to hold a single
    // product.
    casos.push_back({48, "20", 1, false});
    casos.push_back({48, "20", 3, false});
    casos.push_back({49, "20", 1, false});
    for (bool analitico : {true, false}) {
        for (const Caso& caso : casos) {
            SCOPED_TRACE(testing::Message() << (analitico ? "analítico " : "sintético ") << caso.primeiro
                                            << " + " << caso.ultimo);
            limpa();
            std::vector<LayoutLinha> linhas(size_t(caso.primeiro), LayoutLinha{1, "10", "1"});
            linhas.resize(size_t(caso.primeiro + caso.ultimo), LayoutLinha{1, caso.ultimoProduto, "1"});
            adiciona(linhas, analitico);
            const std::vector<report::Page> paginas = gera(
                analitico ? static_cast<LayoutConferencia&>(m_analitico) : m_sintetico);
            ASSERT_EQ(paginas.size(), 2u);
            ASSERT_EQ(paginas[1].texts().count("Nota Saída:"), 1) << "header reprinted";
            const QStringList codigos = coluna(paginas[1], kProduto);
            // Confirms that the case really puts the start of the last product on the intended
            // page. If band heights change, these assertions fail first and show that the line
            // counts need recalculating.
            if (caso.totalDaNota)
                ASSERT_TRUE(coluna(paginas[0], kProduto).contains(caso.ultimoProduto)) << "began on page 1";
            else
                ASSERT_EQ(codigos, QStringList{caso.ultimoProduto}) << "began on page 2";
            // The invoice's sum equals the grand total, which always prints last.
            const QString total = QStringLiteral("%1,000").arg(caso.primeiro + caso.ultimo);
            const QStringList pesos = coluna(paginas[1], kPeso);
            EXPECT_EQ(pesos.count(total), caso.totalDaNota ? 2 : 1) << pesos.join(' ').toStdString();
            EXPECT_EQ(pesos.last(), total);
        }
    }
}

TEST_F(LayoutFixture, SinteticoHasNoLabelColumnAndShiftsItsColumnsRight)
{
    adiciona({{1, "10", "1"}}, false);
    const std::vector<report::Page> paginas = gera(m_sintetico);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_TRUE(paginas[0].texts().contains("Sintético"));
    EXPECT_TRUE(coluna(paginas[0], 226.6).isEmpty()) << "no label-number column";
    EXPECT_EQ(coluna(paginas[0], 210.7), (QStringList{"1", "1"}));
    EXPECT_EQ(coluna(paginas[0], 225.0), (QStringList{"2", "2"}));
}

// An empty data source still yields a page, so a caller can count on page 0, but nothing is drawn
// on it, not even header or footer. The paper keeps its landscape A4 size.
TEST_F(LayoutFixture, NoDataGivesOneBlankPage)
{
    for (LayoutConferencia* layout :
         {static_cast<LayoutConferencia*>(&m_analitico), static_cast<LayoutConferencia*>(&m_sintetico)}) {
        const std::vector<report::Page> paginas = gera(*layout);
        ASSERT_EQ(paginas.size(), 1u);
        EXPECT_TRUE(paginas[0].primitives().empty());
        EXPECT_EQ(paginas[0].sizeMm(), QSizeF(297.0, 210.0));
    }
}

// The logo is fetched on the first run, not when the layout is created, and is then reused. Three
// runs each draw the image once while the loader count stays at 1; the second layout keeps its own
// mark and raises the count to 2.
TEST_F(LayoutFixture, LogoIsLoadedOncePerLayout)
{
    adiciona({{1, "10", "1"}});
    EXPECT_FALSE(m_analitico.logoCarregado());
    for (int execucao = 0; execucao < 3; ++execucao) {
        const std::vector<report::Page> paginas = gera(m_analitico);
        int imagens = 0;
        for (const report::Primitive& primitiva : paginas[0].primitives()) {
            if (primitiva.kind == report::Primitive::Kind::Image) {
                ++imagens;
                EXPECT_EQ(primitiva.rect, QRectF(8.5, 6.85, 42.9, 14.8)) << "stretched into its box";
            }
        }
        EXPECT_EQ(imagens, 1);
    }
    EXPECT_EQ(m_logos, 1);
    EXPECT_TRUE(m_analitico.logoCarregado());
    EXPECT_FALSE(m_sintetico.logoCarregado());
    gera(m_sintetico);
    EXPECT_EQ(m_logos, 2) << "each layout fetches its own";
}

TEST_F(LayoutFixture, FailingLogoLeavesItsAreaBlank)
{
    adiciona({{1, "10", "1"}});
    int chamadas = 0;
    // The loader's exception must not escape gera, and the rest of the page must still print. The
    // counter is captured by reference, so this loader may run only while the test body is active.
    m_analitico.setCarregadorLogo([&chamadas]() -> std::unique_ptr<QImage> {
        ++chamadas;
        throw std::runtime_error("sem conexão");
    });
    for (int execucao = 0; execucao < 2; ++execucao) {
        const std::vector<report::Page> paginas = gera(m_analitico);
        ASSERT_EQ(paginas.size(), 1u);
        for (const report::Primitive& primitiva : paginas[0].primitives())
            EXPECT_NE(primitiva.kind, report::Primitive::Kind::Image);
        EXPECT_TRUE(paginas[0].texts().contains("VEN118"));
    }
    EXPECT_EQ(chamadas, 1) << "the mark stays set after a failure";
}

// A copy takes the run's filter summary, separators and logo, and builds from the counted
// pages' checkpoints the pages the layout builds, band state included, fetching no logo.
TEST_F(LayoutFixture, ACopyBuildsTheSamePagesWithoutFetchingALogo)
{
    // Invoices of 60, 60 and 30 lines with a new product every 7 rows, so page breaks fall inside
    // groups and the band state at each checkpoint matters.
    std::vector<LayoutLinha> linhas;
    for (int i = 0; i < 150; ++i)
        linhas.push_back({1 + i / 60, QString::number(10 + i / 7), "1.5", "1", 500 + i / 40, i});
    adiciona(linhas);
    m_analitico.setFiltro(LayoutConferencia::Filtro::Empresa, "( 01) Norva");
    // Swaps the decimal and group separators, so a copy that missed the settings would print
    // different weights and fail the page comparison.
    report::FormatSettings ponto;
    ponto.decimalSeparator = QLatin1Char('.');
    ponto.groupSeparator = QLatin1Char(',');
    m_analitico.setFormatSettings(ponto);
    // Must be prepared before the copy's generator is built from it, because that generator works
    // from the page count and checkpoints gathered here and is not prepared itself.
    report::Generator contado(m_analitico);
    ASSERT_TRUE(contado.prepare());
    ASSERT_GT(contado.pageCount(), 2);
    std::vector<report::Page> paginas;
    contado.forEachPage(0, contado.pageCount() - 1, [&](const report::Page& p) { paginas.push_back(p); });

    LayoutBandas bandas;
    LayoutAnalitico copia(bandas);
    report::MemoryDataSource mesmasLinhas = dados();
    copia.setDataSource(&mesmasLinhas);
    copia.copiaDe(m_analitico);
    report::Generator gerador(copia, contado);
    // Going from the last page to the first keeps a page from relying on state left by the one
    // before it; each must come from its checkpoint alone.
    for (int i = contado.pageCount() - 1; i >= 0; --i)
        EXPECT_TRUE(gerador.page(i) == paginas[size_t(i)]) << "page " << i;
    EXPECT_EQ(copia.filtro(LayoutConferencia::Filtro::Empresa), "( 01) Norva");
    EXPECT_EQ(m_logos, 1);
}

TEST_F(LayoutFixture, ComponentNames)
{
    const char* comuns[] = {"pplbl%1Empresa",  "pplbl%1Periodo", "pplbl%1Fornecedor", "pplbl%1Etiqueta",
                            "pplbl%1Recepcao", "pplbl%1Nota",    "pplbl%1Produto"};
    // The suffix fills the %1 in each label name and also ends the report's own name. findChild
    // returns null when either the name or the type differs, so these checks cover both.
    for (const QString sufixo : {"Analitico", "Sintetico"}) {
        LayoutConferencia& layout = sufixo == "Analitico" ? static_cast<LayoutConferencia&>(m_analitico)
                                                          : m_sintetico;
        EXPECT_EQ(layout.objectName(), "ppReport" + sufixo);
        for (const char* nome : comuns)
            EXPECT_NE(layout.findChild<report::Label*>(QString(nome).arg(sufixo)), nullptr) << nome;
    }
    const char* analitico[] = {"ppGroupHeaderBand1", "ppGroupHeaderBand2", "ppDetailBand1",
                               "ppGroupTotalProdutoAnalitico", "ppGroupTotalRecepcaoAnalitico"};
    for (const char* nome : analitico)
        EXPECT_NE(m_analitico.findChild<report::Band*>(nome), nullptr) << nome;
    const char* sintetico[] = {"ppGroupHeaderBand3", "ppGroupHeaderBand4", "ppDetailBand2",
                               "ppGroupFooterTotalProdutoSintetico", "ppGroupFooterTotalRecepcaoSintetico"};
    for (const char* nome : sintetico)
        EXPECT_NE(m_sintetico.findChild<report::Band*>(nome), nullptr) << nome;
    // The run flow finds components by name among the children of a form holding both.
    QSet<QString> nomes;
    for (LayoutConferencia* layout :
         {static_cast<LayoutConferencia*>(&m_analitico), static_cast<LayoutConferencia*>(&m_sintetico)}) {
        for (report::Band* banda : layout->bands()) {
            EXPECT_FALSE(nomes.contains(banda->objectName())) << banda->objectName().toStdString();
            nomes.insert(banda->objectName());
            for (report::Component* componente : banda->components()) {
                EXPECT_FALSE(componente->objectName().isEmpty());
                EXPECT_FALSE(nomes.contains(componente->objectName()))
                    << componente->objectName().toStdString();
                nomes.insert(componente->objectName());
            }
        }
    }
    EXPECT_EQ(m_analitico.grupoNota()->header()->objectName(), "ppGroupHeaderBand1");
    EXPECT_EQ(m_analitico.grupoNota()->footer()->objectName(), "ppGroupTotalRecepcaoAnalitico");
    EXPECT_TRUE(m_analitico.grupoNota()->keepTogether());
    EXPECT_TRUE(m_analitico.grupoNota()->reprintHeader());
    // The product header is not reprinted by itself. The code reappears after a page break because
    // the reprinted invoice header clears the state that hides repeated codes.
    EXPECT_FALSE(m_analitico.grupoProduto()->reprintHeader());
}

// Follows the report into a PDF file and reads the text back. The 60 lines of 1234.5 sum to
// 74.070,000 for the first invoice, and the -2 of the second brings the grand total to 74.068,000.
// Since 60 lines do not fit on one page, the first invoice's header prints twice.
TEST_F(LayoutFixture, AnaliticoPdf)
{
    std::vector<LayoutLinha> linhas(60, LayoutLinha{1, "10", "1234.5"});
    linhas.push_back({2, "11", "-2"});
    adiciona(linhas);
    m_analitico.setFiltro(LayoutConferencia::Filtro::Empresa, "( 01) Norva");
    // The folder and the PDF in it are removed when this object goes out of scope, so the text has
    // to be extracted before the test ends.
    QTemporaryDir pasta;
    const QString texto = textoPdf(m_analitico, pasta.filePath("analitico.pdf"));
    for (const char* esperado :
         {"Conferência de Expedição (Hospitalar)", "( 01) Norva", "Página 1 de 2", "Página 2 de 2",
          "1.234,500", "74.070,000", "-2,000", "74.068,000", "15/12/2026 10:30", "Peso Bruto"})
        EXPECT_TRUE(texto.contains(esperado)) << esperado;
    EXPECT_EQ(texto.count("Nota Saída:"), 3) << "first invoice, its reprint, second invoice";
}

} // namespace
