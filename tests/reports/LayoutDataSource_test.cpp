/*
 * Checks that a report data source laid over one of our queries reads its rows faithfully, first
 * directly and then through the analytic layout. SetUp leaves the query prepared but closed, and a
 * test opens it in the foreground, in the background, or not at all. Data then runs from the query
 * through LayoutDataSource into the layout, and the generator turns it into pages. The threaded
 * tests keep the query's own thread waiting in join while the other reads, then ask isFetching for
 * the outcome.
 */
#include "LayoutFixture.h"

#include "framework/LayoutDataSource.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"

#include <exception>
#include <thread>

namespace {

// Boxes enough for many batches of rows and pages; the one of box `falha` makes the
// statement fail (the absolute value of the smallest integer).
QString milharesDeCaixas(int falha = 0)
{
    // The boxes run from 1 to 6000, so the default of 0 matches no row and nothing fails. Integer
    // division makes the groups: box 900 starts invoice 2, box 250 starts product 11 and box 50
    // starts lot L1. The weights are multiples of a quarter, which a double holds exactly. There
    // is no "order by", so rows can be handed out as they are generated.
    return QStringLiteral(
               "with recursive n(i) as (select 1 union all select i + 1 from n where i < 6000)\n"
               "select 500 SEQUENCIAL_ROMANEIO, '01/12/2026' DATA_EMISSAO, 1 + i / 900 NOTA_SAIDA, '1' SERIE,\n"
               "       7 CODIGO_CLIENTE, 'Hospital' RAZAO_SOCIAL, cast(10 + i / 250 as text) CODIGO_PRODUTO,\n"
               "       'Produto ' || (i / 250) DESCRICAO_PRODUTO, 9 ID_RASTREIO_ORIGEM, 'L' || (i / 50) LOTE,\n"
               "       'A1' CODIGO_ANVISA, i / 100 ID_PALLET, '31/03/2027' DATA_VALIDADE, 1.0 VOLUMES, 2.0 PECAS,\n"
               "       abs(case when i = %1 then -9223372036854775807 - 1 else i end) NUMERO_CAIXA,\n"
               "       i * 0.25 + 0.5 PESO_BRUTO, i * 0.25 PESO, 'ANA' USUARIO\n"
               "  from n")
        .arg(falha);
}

// The analytic layout over rows fetched by our database client, as the run flow hands it
// Q_Analitico.
class LayoutDataSourceTest : public LayoutFixture
{
protected:
    void SetUp() override
    {
        // The query finds its connection by this name, so it must equal the one given to
        // setDatabaseName below. An in-memory database is enough, because the statements make up
        // their own rows and read no table.
        m_conexao.setName(QStringLiteral("Layouts"));
        m_conexao.setDriver(QStringLiteral("QSQLITE"));
        m_conexao.setParameters({QStringLiteral("SERVER NAME=:memory:")});
        m_consulta.setObjectName(QStringLiteral("Q_Analitico"));
        m_consulta.setDatabaseName(QStringLiteral("Layouts"));
        // Two boxes of product 10 on one invoice and one of product 11 on another give a group
        // with a sum and a group of one row. The negative weight brings sign and thousands
        // separator into the printed figures.
        m_consulta.setSql(QStringLiteral(
            "select 500 SEQUENCIAL_ROMANEIO, '01/12/2026' DATA_EMISSAO, nota NOTA_SAIDA, '1' SERIE, 7 CODIGO_CLIENTE,\n"
            "       'Hospital' RAZAO_SOCIAL, produto CODIGO_PRODUTO, 'Produto ' || produto DESCRICAO_PRODUTO,\n"
            "       9 ID_RASTREIO_ORIGEM, null LOTE, 'A1' CODIGO_ANVISA, 5 ID_PALLET, '31/03/2027' DATA_VALIDADE,\n"
            "       1.0 VOLUMES, 2.0 PECAS, caixa NUMERO_CAIXA, peso + 0.25 PESO_BRUTO, peso PESO, 'ANA' USUARIO\n"
            "  from (select 1 nota, '10' produto, 1 caixa, 1.5 peso union all\n"
            "        select 1, '10', 2, 2.25 union all\n"
            "        select 2, '11', 3, -1000.125)\n"
            " order by caixa"));
    }

    db::Connection m_conexao;
    db::Query m_consulta;
};

TEST_F(LayoutDataSourceTest, RowsOfTheDataSet)
{
    m_consulta.open();
    // The query is moved off its first row beforehand, so that the source starting at row 0 and
    // the last check below both mean something.
    m_consulta.setRow(2);
    LayoutDataSource dados(m_consulta);
    ASSERT_EQ(dados.rowCount(), 3);
    EXPECT_EQ(dados.row(), 0);
    EXPECT_EQ(dados.value(QStringLiteral("codigo_produto")).toString(), "10") << "names ignore letter case";
    dados.seek(2);
    EXPECT_EQ(dados.value(QStringLiteral("NUMERO_CAIXA")).toLongLong(), 3);
    EXPECT_TRUE(dados.value(QStringLiteral("LOTE")).isNull());
    EXPECT_EQ(dados.fieldIndex(QStringLiteral("NAO_EXISTE")), -1);
    EXPECT_THROW(dados.value(QStringLiteral("NAO_EXISTE")), std::invalid_argument);
    dados.seek(0);
    EXPECT_EQ(m_consulta.row(), 2) << "the data set's own row stays";
}

TEST_F(LayoutDataSourceTest, ClosedDataSetFailsInsteadOfGivingABlankPage)
{
    // The query is deliberately not opened here.
    LayoutDataSource dados(m_consulta);
    EXPECT_THROW(dados.rowCount(), db::Error);
    m_analitico.setDataSource(&dados);
    report::Generator generator(m_analitico);
    EXPECT_THROW(generator.prepare(), db::Error);
}

TEST_F(LayoutDataSourceTest, LayoutOverAQuery)
{
    m_consulta.open();
    LayoutDataSource dados(m_consulta);
    m_analitico.setDataSource(&dados);
    const std::vector<report::Page> paginas = gera(m_analitico);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(coluna(paginas[0], 0.8), (QStringList{"10", "11"}));
    // The two boxes of product 10 add up to 1.5 + 2.25 = 3.75, and the grand total is 3.75 -
    // 1000.125 = -996.375. The single box of product 11 brings no extra line in this column.
    EXPECT_EQ(coluna(paginas[0], 245.8), (QStringList{"1,500", "2,250", "3,750", "-1.000,125", "-996,375"}));
    EXPECT_TRUE(paginas[0].texts().contains("ANA"));
}

// The pages a thread counts and builds while the rows still arrive are those of the whole
// result; the data set's own thread leaves the rows alone meanwhile, and settles them after.
TEST_F(LayoutDataSourceTest, PagesOverRowsStillArrivingAreThoseOfTheWholeResult)
{
    m_consulta.setSql(milharesDeCaixas());
    m_consulta.open();
    LayoutDataSource dados(m_consulta);
    m_analitico.setDataSource(&dados);
    const std::vector<report::Page> inteiras = gera(m_analitico);
    ASSERT_GT(inteiras.size(), 100u);

    // The same query is run again, now fetching in the background, so the source and the layout
    // stay as they are and only the arrival of the rows differs.
    m_consulta.openInBackground();
    std::vector<report::Page> chegando;
    std::thread leitor([&] { chegando = gera(m_analitico); });
    // The pages are written by the other thread and may be read here only once it has ended.
    leitor.join();
    ASSERT_EQ(chegando.size(), inteiras.size());
    for (std::size_t i = 0; i < inteiras.size(); ++i)
        EXPECT_TRUE(chegando[i] == inteiras[i]) << "page " << i + 1;
    // Asked first on the query's own thread; the count and the field kind after it rely on the
    // fetch being settled.
    EXPECT_FALSE(m_consulta.isFetching());
    EXPECT_EQ(m_consulta.recordCount(), 6000);
    EXPECT_EQ(dados.fieldKind(dados.requireField(QStringLiteral("PESO"))),
              report::DataSource::FieldKind::Number)
        << "known once every row is in";
}

TEST_F(LayoutDataSourceTest, AFailureWhileRowsArriveStopsThePagesWithIt)
{
    m_consulta.setSql(milharesDeCaixas(4000));
    m_consulta.openInBackground();
    LayoutDataSource dados(m_consulta);
    m_analitico.setDataSource(&dados);
    // An exception that left the thread's function would end the whole program, so it is carried
    // over to this thread and rethrown there.
    std::exception_ptr falha;
    std::thread leitor([&] {
        try {
            report::Generator generator(m_analitico);
            generator.prepare();
        } catch (...) {
            falha = std::current_exception();
        }
    });
    leitor.join();
    // Rethrowing an empty exception_ptr is undefined, hence an assertion that stops the test here.
    ASSERT_TRUE(falha);
    EXPECT_THROW(std::rethrow_exception(falha), db::Error);
    EXPECT_THROW(m_consulta.isFetching(), db::Error) << "and its own thread hears it once";
    EXPECT_FALSE(m_consulta.isActive());
}

} // namespace
