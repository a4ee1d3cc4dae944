/*
 * Runs the report statements of the catalogue on three backends and compares rows, order, column
 * types and parameters with a small fixture database. SetUp connects to the shared database of the
 * backend under test; prepare picks the statement in that connection's dialect, and open binds the
 * filters and runs it. The expected figures are worked out by hand from kFixture, so a change to
 * its rows has to be followed through the tests below. Some tests stop short of running a
 * statement and look at its parameters or its query plan instead.
 */
#include "reports/ParametrosExpedicao.h"
#include "reports/ReportStatements.h"

#include "erpdb/install.h"
#include "erpdb/schema.h"
#include "erpdb/statement.h"
#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/sqlitehook.h"
#include "support/erpdatabases.h"
#include "support/postgresserver.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// Company 1, March 2026. Every box's label number is its id; boxes 6x and 7x must never
// show up on company 1: 61 issued late on the end date, 62 before the start, 71 on an
// invoice without number, 72 on one without load list, 73 on one without client; box 23
// has no label. Products: '9' counts its quantity as volumes, '10' (flag 0) and '11'
// (flag null) one per box, '1A' (letters) only on company 2.
const char* const kFixture = R"sql(
insert into main.erp_config values ('default_user', 'ana');
insert into main.usuario_empresa values ('ANA', 1), ('ANA', 2), ('ANA', 10), ('ANA', 105), ('ANA', 120);
insert into norva_fis.empresa (codigo_empresa, razao_social, uf, cidade) values
  (1, 'Norva Hospitalar', 'SP', 'Campinas'), (2, 'Filial Dois', 'PR', null),
  (7, 'Sem Permissao', 'SP', 'Santos'), (10, 'Dez', 'MG', 'Uberaba'),
  (105, 'Beta Cento e Cinco', 'RS', 'Pelotas'), (120, 'Alfa Cento e Vinte', 'SC', 'Joinville');
insert into norva_fin.cliente (codigo_cliente, razao_social) values
  (10, 'Hospital Alfa'), (20, 'Hospital Beta'), (30, 'Clinica Gama');
insert into norva_ven.produto values
  (1, '9', 'Peito', 'ANV9', 1), (2, '10', 'Coxa', 'ANV10', 0), (3, '11', 'Asa', null, null),
  (4, '1A', 'Letras', 'ANVX', 1);
insert into norva_pcp.recepcao_item_rastreado values (7001, 'LOTE-A', '2026-01-10'), (7002, 'LOTE-B', '2026-01-11');
insert into norva_ven.pedido values
  (100, 1, 10, 500, null), (101, 1, 20, 501, null), (102, 1, 10, 500, null), (103, 1, 10, 500, null),
  (104, 1, 10, 500, null), (105, 1, 10, 500, null), (106, 1, null, null, null), (107, 2, 10, 503, null),
  (108, 1, 10, 500, null);
insert into norva_mat.nota_saida values
  (1, 1, 1000, '1', '2026-03-01', 10, 100, 500),
  (2, 1, 1001, '1', '2026-03-31', 20, 101, 501),
  (3, 1, 1002, '1', '2026-03-31 18:30:00', 10, 102, 500),
  (4, 1, 1003, '1', '2026-02-28', 10, 103, 500),
  (5, 1, null, '1', '2026-03-10', 10, 104, 500),
  (6, 1, 1005, '1', '2026-03-10', 10, 105, null),
  (7, 1, 1006, '2', '2026-03-12', 30, 106, 502),
  (8, 2, 2000, '1', '2026-03-15', 10, 107, 503),
  (9, 1, 1007, '1', '2026-03-13', null, 108, 500);
insert into norva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto) values
  (1, 100, 2), (2, 100, 1), (3, 100, 3), (4, 101, 1), (5, 106, 2), (6, 102, 1), (7, 103, 1),
  (8, 107, 4), (9, 107, 1), (10, 104, 1), (11, 105, 1), (12, 108, 1);
insert into norva_ven.item_pedido_lote values
  (1, 1), (2, 2), (3, 3), (4, 4), (5, 5), (6, 6), (7, 7), (8, 8), (9, 9), (10, 10), (11, 11), (12, 12);
insert into norva_pcp.lote_entrada values
  (11, 2, 1, 7001, 1, '2026-06-01', 4, 10.5, 0.5, 11),
  (12, 2, 1, 7001, 1, '2026-06-01', 6, 12.0, 0.5, 12),
  (13, 2, 1, null, 1, '2026-06-01', 2, 3.0, 0.25, 13),
  (14, 2, 1, 7999, 1, '2026-06-01', 1, 2.0, 0.25, 14),
  (15, 2, 1, null, 1, '2026-06-01', 3, 4.0, 0.25, 15),
  (21, 1, 2, 7002, 2, '2026-05-01', 5, 20.0, 1.0, 21),
  (22, 1, 2, 7002, 2, '2026-05-01', 3, 9.0, 1.0, 22),
  (23, 1, 2, 7002, 2, '2026-05-01', 1, 1.0, 0.5, null),
  (31, 3, 3, 7001, 3, '2026-07-01', 7, 14.0, 0.5, 31),
  (41, 1, 4, 7001, 4, '2026-05-01', 2, 5.0, 0.125, 41),
  (51, 2, 5, 7002, 5, '2026-06-01', 1, 2.5, 0.25, 51),
  (61, 1, 6, 7001, 6, '2026-05-01', 1, 1.0, 0.5, 61),
  (62, 1, 7, 7001, 6, '2026-05-01', 1, 1.0, 0.5, 62),
  (71, 1, 10, 7001, 7, '2026-05-01', 1, 1.0, 0.5, 71),
  (72, 1, 11, 7001, 7, '2026-05-01', 1, 1.0, 0.5, 72),
  (73, 1, 12, 7001, 7, '2026-05-01', 1, 1.0, 0.5, 73),
  (81, 4, 8, 7001, 8, '2026-05-01', 1, 1.0, 0.5, 81),
  (82, 1, 9, 7001, 8, '2026-05-01', 1, 1.0, 0.5, 82);
)sql";

// Company 1, March 2026, every filter off.
ParametrosExpedicao marco()
{
    // The filters not set here keep their defaults, which reach the statement as 0 or "0" and
    // restrict nothing.
    ParametrosExpedicao filtros;
    filtros.codigoEmpresa = 1;
    filtros.dataInicial = QDate(2026, 3, 1);
    filtros.dataFinal = QDate(2026, 3, 31);
    return filtros;
}

// The value of LOTE: null for nullptr.
QVariant lote(const char* text)
{
    return text != nullptr ? QVariant(QString::fromLatin1(text)) : QVariant();
}

// The order is part of the expectation. Product 9 comes before 10, which sorting as text would
// reverse. Within product 10, origin 7001 (boxes 11 and 12) precedes 7999 (box 14), and the boxes
// without origin (13 and 15) come last.
const std::vector<qint64> kEveryBox{21, 22, 11, 12, 14, 13, 15, 31, 41, 51};

using testsupport::Backend;

// Every test runs once per backend. The fixture object, and with it connection, catalogue and
// query, is new for each test, while the databases are static and shared by the whole suite.
class ReportStatementsTest : public ::testing::TestWithParam<Backend>
{
protected:
    // The shared databases are released when the suite ends and not left to the destruction of
    // static objects.
    static void TearDownTestSuite() { s_databases.clear(); }

    void SetUp() override
    {
        // Stands before the request for the database, so that the server is required before
        // anything is asked of it.
        if (GetParam() == Backend::PostgreSQL) {
            VEN118_REQUIRE_POSTGRES();
        }
        testsupport::ErpDatabase& database = s_databases.of(GetParam());
        AddReportStatements(m_catalogue);
        // prepare and the log-on queries refer to the connection by this name.
        m_connection.setName(QStringLiteral("Data_Base"));
        m_connection.setDriver(database.driver());
        m_connection.setParameters(database.parameters());
    }

    // Leaves the query closed, so that a caller can still bind filters, look at the parameters or
    // change the text before running it.
    void prepare(db::Query& query, const QString& name)
    {
        query.setObjectName(name);
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql(m_catalogue.text(m_connection.dialect(), name));
    }

    // Opens the shipping statement name with the given filters.
    db::Query& open(const QString& name, const ParametrosExpedicao& filtros)
    {
        // The text has to be set before binding, since the parameters come from it. The reference
        // returned is to the one m_query of the fixture, so the next call to open replaces the
        // rows a caller was reading.
        prepare(m_query, name);
        filtros.bindTo(m_query);
        m_query.open();
        return m_query;
    }

    // Collects the values in row order, so comparing the result checks sorting as well as
    // selection. The query is left past its last row, and a caller that reads on must go back to
    // the first.
    static std::vector<qint64> column(db::Query& query, const char* name)
    {
        std::vector<qint64> values;
        for (query.first(); !query.eof(); query.next())
            values.push_back(query.fieldByName(QString::fromLatin1(name)).asInteger());
        return values;
    }

    // The databases are filled from kFixture. A test that wrote to them would be seen by the later
    // ones on the same backend.
    static inline testsupport::ErpDatabases s_databases{"ven118_report_statements", kFixture};
    // Declared before the connection, so the hook is in place before a SQLite handle can be opened
    // and goes away after the connection does.
    db::SqliteHook m_hook{[](sqlite3* handle) { erpdb::install(handle); }};
    db::Catalogue m_catalogue;
    db::Connection m_connection;
    db::Query m_query;
};

TEST_P(ReportStatementsTest, EveryStatementHasEveryDialectWithTheSameParameters)
{
    // Setting the text is enough to have the parameters parsed; this query has no connection and
    // is not opened. Collecting the names in a set leaves their order and repetition out of the
    // comparison.
    auto names = [this](db::Dialect dialect, const char* name) {
        db::Query query;
        query.setSql(m_catalogue.text(dialect, QString::fromLatin1(name)));
        std::set<QString> found;
        for (const db::Parameter& param : query.params())
            found.insert(param.name());
        return found;
    };
    // Oracle serves as the yardstick although no backend here runs it, so its text is checked for
    // parameter names only. The shipping statements take 8 filters and the company list takes
    // none.
    for (const char* name : {"Q_Empresa", "Q_Analitico", "Q_Sintetico"}) {
        const std::set<QString> oracle = names(db::Dialect::Oracle, name);
        EXPECT_EQ(names(db::Dialect::SQLite, name), oracle) << name;
        EXPECT_EQ(names(db::Dialect::PostgreSQL, name), oracle) << name;
        EXPECT_EQ(oracle.size(), std::string(name) == "Q_Empresa" ? 0u : 8u) << name;
    }
}

TEST_P(ReportStatementsTest, BindsEveryNameWithItsType)
{
    prepare(m_query, QStringLiteral("Q_Analitico"));
    ParametrosExpedicao filtros = marco();
    // One filter is set and the others stay off, so both a chosen value and the bound form of
    // "off" are seen: 0.0 for the numeric codes and the text "0" for the label.
    filtros.codigoProduto = QStringLiteral("10");
    filtros.bindTo(m_query);
    const struct
    {
        const char* name;
        db::ParamType type;
        QVariant value;
    } expected[] = {
        {"codigo_empresa", db::ParamType::Float, 1.0},
        {"data_inicial", db::ParamType::Date, QDate(2026, 3, 1)},
        {"data_final", db::ParamType::Date, QDate(2026, 3, 31)},
        {"codigo_cliente", db::ParamType::Float, 0.0},
        {"sequencial_romaneio", db::ParamType::Float, 0.0},
        {"nota_saida", db::ParamType::Float, 0.0},
        {"codigo_produto", db::ParamType::Text, QStringLiteral("10")},
        {"numero_caixa", db::ParamType::Text, QStringLiteral("0")},
    };
    for (const auto& e : expected) {
        const db::Parameter& param = m_query.param(QString::fromLatin1(e.name));
        EXPECT_EQ(param.type(), e.type) << e.name;
        EXPECT_EQ(param.value(), e.value) << e.name;
    }
    // The table above names 8 different parameters, so this count shows that the statement has no
    // others.
    EXPECT_EQ(m_query.paramCount(), 8);
}

TEST_P(ReportStatementsTest, BindingToAStatementWithoutTheFiltersFails)
{
    prepare(m_query, QStringLiteral("Q_Empresa"));
    // The company list has no parameters, and binding must report the missing names rather than
    // pass over them.
    EXPECT_THROW(marco().bindTo(m_query), db::Error);
}

// One set of filters with the labels it must yield, in order; the description names the case in a
// failure message.
struct FilterCase
{
    const char* what;
    ParametrosExpedicao filtros;
    std::vector<qint64> boxes;
};

// Takes a plain function pointer, so the lambdas given to it cannot capture anything. The change
// is applied to a fresh copy of the March filters, which keeps the cases independent of each
// other.
ParametrosExpedicao with(void (*change)(ParametrosExpedicao&))
{
    ParametrosExpedicao filtros = marco();
    change(filtros);
    return filtros;
}

TEST_P(ReportStatementsTest, FiltersSelectTheirBoxesAndZeroMeansAny)
{
    // Some cases hinge on a detail of the fixture. Order 106 has no load list while its invoice
    // 1006 has 502, so finding box 51 by 502 proves that the invoice is asked. The end date counts
    // as its midnight: invoice 1001 of 31 March is in, and invoice 1002 of 18:30 that day is out.
    // The label "012" finds box 12 because labels are compared as numbers.
    const FilterCase cases[] = {
        {"every filter off", with([](ParametrosExpedicao&) {}), kEveryBox},
        {"every filter on but left at 0", with([](ParametrosExpedicao& f) {
             // Zeros written explicitly must give the same boxes as filters that were not touched.
             f.codigoCliente = f.sequencialRomaneio = f.notaSaida = 0;
             f.codigoProduto = f.numeroCaixa = QStringLiteral("0");
         }),
         kEveryBox},
        {"the invoice's client", with([](ParametrosExpedicao& f) { f.codigoCliente = 30; }), {51}},
        {"the invoice's load list, not the order's",
         with([](ParametrosExpedicao& f) { f.sequencialRomaneio = 502; }),
         {51}},
        {"a load list",
         with([](ParametrosExpedicao& f) { f.sequencialRomaneio = 500; }),
         {21, 22, 11, 12, 14, 13, 15, 31}},
        {"an invoice", with([](ParametrosExpedicao& f) { f.notaSaida = 1001; }), {41}},
        {"a product",
         with([](ParametrosExpedicao& f) { f.codigoProduto = QStringLiteral("9"); }),
         {21, 22, 41}},
        {"a product that does not exist",
         with([](ParametrosExpedicao& f) { f.codigoProduto = QStringLiteral("99"); }),
         {}},
        {"a label", with([](ParametrosExpedicao& f) { f.numeroCaixa = QStringLiteral("12"); }), {12}},
        {"a label read as a number",
         with([](ParametrosExpedicao& f) { f.numeroCaixa = QStringLiteral("012"); }),
         {12}},
        {"the start date alone",
         with([](ParametrosExpedicao& f) { f.dataFinal = f.dataInicial; }),
         {21, 22, 11, 12, 14, 13, 15, 31}},
        {"the end date alone, without the invoice issued late that day",
         with([](ParametrosExpedicao& f) { f.dataInicial = f.dataFinal; }),
         {41}},
        {"an end before the start",
         with([](ParametrosExpedicao& f) { f.dataFinal = QDate(2026, 2, 1); }),
         {}},
        {"another company's product by code",
         with([](ParametrosExpedicao& f) {
             // Company 2 also has box 81 of product 1A, whose code makes the ordering fail. The
             // product filter keeps that row out, so the statement can succeed here.
             f.codigoEmpresa = 2;
             f.codigoProduto = QStringLiteral("9");
         }),
         {82}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(column(open(QStringLiteral("Q_Analitico"), c.filtros), "NUMERO_CAIXA"), c.boxes);
    }
}

TEST_P(ReportStatementsTest, AnalyticRowsCarryLotVolumesWeightsAndUser)
{
    // q refers to m_query, which stays open on the same rows for the whole test.
    db::Query& q = open(QStringLiteral("Q_Analitico"), marco());
    // What is expected of a single box. A null lote stands for a null field, not for empty text.
    struct Row
    {
        qint64 caixa;
        const char* lote;
        double volumes, pecas, peso, pesoBruto;
    };
    // 21: flag 1, volumes = quantity; 11: flag 0 and 31: flag null, one volume; 14 has an
    // origin without traced reception and 13 none at all: both without lot.
    const Row rows[] = {{21, "LOTE-B", 5, 5, 20.0, 21.0},
                        {11, "LOTE-A", 1, 4, 10.5, 11.0},
                        {14, nullptr, 1, 1, 2.0, 2.25},
                        {13, nullptr, 1, 2, 3.0, 3.25},
                        {31, "LOTE-A", 1, 7, 14.0, 14.5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caixa);
        bool found = false;
        // Goes back to the first row for each expected box, so the list above need not follow the
        // order of the statement. The loop ends once the box has been found.
        for (q.first(); !q.eof() && !found; q.next()) {
            if (q.fieldByName(QStringLiteral("NUMERO_CAIXA")).asInteger() != row.caixa)
                continue;
            found = true;
            // A null field must compare equal to the empty QVariant that lote gives for nullptr.
            EXPECT_EQ(q.fieldByName(QStringLiteral("LOTE")).value(), lote(row.lote));
            // Exact comparison of doubles works because the quantities and weights of the fixture
            // are whole numbers or binary fractions such as 0.5 and 0.25. Box 21 has a net weight
            // of 20.0 and 1.0 on top, hence 21.0 gross.
            EXPECT_EQ(q.fieldByName(QStringLiteral("VOLUMES")).asFloat(), row.volumes);
            EXPECT_EQ(q.fieldByName(QStringLiteral("PECAS")).asFloat(), row.pecas);
            EXPECT_EQ(q.fieldByName(QStringLiteral("PESO")).asFloat(), row.peso);
            EXPECT_EQ(q.fieldByName(QStringLiteral("PESO_BRUTO")).asFloat(), row.pesoBruto);
            // The fixture names the default user in small letters, and the column gives the name
            // in capitals.
            EXPECT_EQ(q.fieldByName(QStringLiteral("USUARIO")).asString(), QStringLiteral("ANA"));
        }
        // Without this check a box missing from the result would pass unnoticed, as none of the
        // comparisons would have run.
        EXPECT_TRUE(found);
    }
}

TEST_P(ReportStatementsTest, SyntheticSumsPerOriginLotPalletAndExpiry)
{
    db::Query& q = open(QStringLiteral("Q_Sintetico"), marco());
    // One summed group. Boxes 21 and 22 make the first: 5 + 3 = 8 volumes and pieces, 20.0 + 9.0 =
    // 29.0 net and 21.0 + 10.0 = 31.0 gross. Box 23 of the same product and pallet has no label
    // and is not counted. For product 10, boxes 11 and 12 are two volumes but 4 + 6 = 10 pieces.
    struct Row
    {
        const char* produto;
        qint64 origem; // 0: none
        const char* lote;
        double volumes, pecas, peso, pesoBruto;
    };
    // Boxes 13 and 15 share an empty origin and lot and are summed like any other group;
    // the load list null of invoice 1006 sorts last.
    const Row expected[] = {
        {"9", 7002, "LOTE-B", 8, 8, 29.0, 31.0},  {"10", 7001, "LOTE-A", 2, 10, 22.5, 23.5},
        {"10", 7999, nullptr, 1, 1, 2.0, 2.25},   {"10", 0, nullptr, 2, 5, 7.0, 7.5},
        {"11", 7001, "LOTE-A", 1, 7, 14.0, 14.5}, {"9", 7001, "LOTE-A", 2, 2, 5.0, 5.125},
        {"10", 7002, "LOTE-B", 1, 1, 2.5, 2.75},
    };
    // The rows are compared by position below, so a wrong count stops the test first.
    ASSERT_EQ(q.recordCount(), static_cast<int>(std::size(expected)));
    q.first();
    for (const Row& row : expected) {
        SCOPED_TRACE(row.produto);
        EXPECT_EQ(q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString(),
                  QString::fromLatin1(row.produto));
        // A null origin reads as 0 here, which is why the table writes 0 for none.
        EXPECT_EQ(q.fieldByName(QStringLiteral("ID_RASTREIO_ORIGEM")).asInteger(), row.origem);
        EXPECT_EQ(q.fieldByName(QStringLiteral("LOTE")).value(), lote(row.lote));
        EXPECT_EQ(q.fieldByName(QStringLiteral("VOLUMES")).asFloat(), row.volumes);
        EXPECT_EQ(q.fieldByName(QStringLiteral("PECAS")).asFloat(), row.pecas);
        EXPECT_EQ(q.fieldByName(QStringLiteral("PESO")).asFloat(), row.peso);
        EXPECT_EQ(q.fieldByName(QStringLiteral("PESO_BRUTO")).asFloat(), row.pesoBruto);
        q.next();
    }
    // The step past the last group leaves its values readable. The load list shown is that of
    // order 106, which is null, although the filter finds the same box by 502, the load list of
    // its invoice.
    EXPECT_TRUE(q.fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).isNull());
}

// Box 12 shares its group with box 11. Filtered by label, the sums drop from 10 pieces and 22.5 to
// the 6 pieces and 12.0 of box 12 alone, so the filter acts before the summing. The label itself
// is no column of this statement.
TEST_P(ReportStatementsTest, SyntheticLabelFilterRestrictsTheSummedBoxes)
{
    ParametrosExpedicao filtros = marco();
    filtros.numeroCaixa = QStringLiteral("12");
    db::Query& q = open(QStringLiteral("Q_Sintetico"), filtros);
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldIndex(QStringLiteral("NUMERO_CAIXA")), -1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("PECAS")).asFloat(), 6.0);
    EXPECT_EQ(q.fieldByName(QStringLiteral("PESO")).asFloat(), 12.0);
}

// Company 2 has a box of product 1A, and sorting needs the product code as a number. Each backend
// must then fail with Oracle's error code for an invalid number, not just the one that would do so
// by itself.
TEST_P(ReportStatementsTest, ProductCodeWithLettersAmongTheRowsFailsTheOrdering)
{
    ParametrosExpedicao filtros = marco();
    filtros.codigoEmpresa = 2;
    for (const char* name : {"Q_Analitico", "Q_Sintetico"}) {
        SCOPED_TRACE(name);
        // Caught by hand because the message is looked into; reaching the line after open means
        // that no error came.
        try {
            open(QString::fromLatin1(name), filtros);
            ADD_FAILURE() << "opened";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("ORA-01722"))) << e.message().toStdString();
        }
    }
}

TEST_P(ReportStatementsTest, ColumnsAreNamedAndTypedForTheLayouts)
{
    using db::DataType;
    // Names and types in column order. Each backend must report the same types, also for computed
    // columns such as the volumes.
    const std::vector<std::pair<const char*, DataType>> analitico{{"SEQUENCIAL_ROMANEIO", DataType::Integer},
                                                                  {"DATA_EMISSAO", DataType::DateTime},
                                                                  {"NOTA_SAIDA", DataType::Integer},
                                                                  {"SERIE", DataType::Text},
                                                                  {"CODIGO_CLIENTE", DataType::Integer},
                                                                  {"RAZAO_SOCIAL", DataType::Text},
                                                                  {"CODIGO_PRODUTO", DataType::Text},
                                                                  {"DESCRICAO_PRODUTO", DataType::Text},
                                                                  {"ID_RASTREIO_ORIGEM", DataType::Integer},
                                                                  {"LOTE", DataType::Text},
                                                                  {"CODIGO_ANVISA", DataType::Text},
                                                                  {"ID_PALLET", DataType::Integer},
                                                                  {"DATA_VALIDADE", DataType::DateTime},
                                                                  {"VOLUMES", DataType::Float},
                                                                  {"PECAS", DataType::Float},
                                                                  {"NUMERO_CAIXA", DataType::Integer},
                                                                  {"PESO_BRUTO", DataType::Float},
                                                                  {"PESO", DataType::Float},
                                                                  {"USUARIO", DataType::Text}};
    auto sintetico = analitico;
    // Index 15 is NUMERO_CAIXA, the one column the synthetic statement lacks. Inserting a column
    // ahead of it in the list above moves this index.
    sintetico.erase(sintetico.begin() + 15);
    // Invoice 1006 alone counts one volume per box: still a floating-number column.
    ParametrosExpedicao filtros = marco();
    filtros.notaSaida = 1006;
    for (const auto& [name, columns] :
         {std::make_pair("Q_Analitico", analitico), std::make_pair("Q_Sintetico", sintetico)}) {
        SCOPED_TRACE(name);
        for (const ParametrosExpedicao& f : {marco(), filtros}) {
            db::Query& q = open(QString::fromLatin1(name), f);
            // Stops the test before the loop could index past the end of the expected columns.
            ASSERT_EQ(q.fieldCount(), static_cast<int>(columns.size()));
            for (int i = 0; i < q.fieldCount(); ++i) {
                EXPECT_EQ(q.field(i).name(), QString::fromLatin1(columns[i].first));
                EXPECT_EQ(q.field(i).dataType(), columns[i].second) << columns[i].first;
            }
        }
    }
    // Opened again because the loop left the synthetic statement in m_query. Its first row is box
    // 21 of invoice 1000, whose date was stored without a time and must read as midnight.
    db::Query& q = open(QStringLiteral("Q_Analitico"), marco());
    EXPECT_EQ(q.fieldByName(QStringLiteral("DATA_EMISSAO")).asDateTime(),
              QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
}

TEST_P(ReportStatementsTest, ShippingStatementsReachTheBoxesThroughIndexes)
{
    // Holds for both SQLite backends, since it asks for the dialect and not for the driver.
    if (m_connection.dialect() != db::Dialect::SQLite)
        GTEST_SKIP() << "the plan read here is SQLite's; a server plans by its statistics";
    for (const char* name : {"Q_Analitico", "Q_Sintetico"}) {
        SCOPED_TRACE(name);
        prepare(m_query, QString::fromLatin1(name));
        // With this prefix SQLite returns the steps of its plan as rows and does not run the
        // statement. The parameters remain in the text, so binding comes after the change.
        m_query.setSql(QStringLiteral("explain query plan ") + m_query.text());
        marco().bindTo(m_query);
        m_query.open();
        for (m_query.first(); !m_query.eof(); m_query.next()) {
            const QString detail = m_query.fieldByName(QStringLiteral("detail")).asString();
            // A step starting with SCAN goes through all rows of its source, while one using an
            // index or key starts with SEARCH.
            EXPECT_FALSE(detail.startsWith(QStringLiteral("SCAN"))) << detail.toStdString();
        }
    }
}

TEST_P(ReportStatementsTest, CompanyListHoldsThePermittedCompaniesByComposedText)
{
    db::Query q;
    prepare(q, QStringLiteral("Q_Empresa"));
    q.open();
    // Sorted by the text as shown. Codes have two digits after a blank, and a code of three digits
    // does not fit and becomes ###. The blank sorts before #, so companies 120 and 105 come last,
    // and between them the name decides: Alfa before Beta. Company 7 is absent because the fixture
    // gives ANA no permission for it.
    const std::vector<std::pair<qint64, QString>> expected{{1, QStringLiteral("( 01) Norva Hospitalar")},
                                                           {2, QStringLiteral("( 02) Filial Dois")},
                                                           {10, QStringLiteral("( 10) Dez")},
                                                           {120, QStringLiteral("(###) Alfa Cento e Vinte")},
                                                           {105, QStringLiteral("(###) Beta Cento e Cinco")}};
    std::vector<std::pair<qint64, QString>> rows;
    for (q.first(); !q.eof(); q.next()) {
        rows.emplace_back(q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(),
                          q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString());
    }
    EXPECT_EQ(rows, expected);
    // Moves to the second row, company 2, whose city is null: the separator and the state remain.
    // NOME_EMPRESA holds the bare name, without the code in front.
    q.first();
    q.next();
    EXPECT_EQ(q.fieldByName(QStringLiteral("CIDADE")).asString(), QStringLiteral(" - PR"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME_EMPRESA")).asString(), QStringLiteral("Filial Dois"));
}

TEST_P(ReportStatementsTest, CompanyListIsEmptyForAUserWithoutPermittedCompanies)
{
    db::Query logon;
    logon.setDatabaseName(QStringLiteral("Data_Base"));
    // The tests that do not log on work as the default user of the fixture, ana. The user bruno
    // has no row in usuario_empresa. The log-on has to run on the same connection as the list and
    // before it.
    logon.setSql(QStringLiteral("select norva_logon('bruno')"));
    logon.open();
    db::Query q;
    prepare(q, QStringLiteral("Q_Empresa"));
    q.open();
    EXPECT_TRUE(q.isEmpty());
    // The columns must be described even when no row comes.
    EXPECT_EQ(q.fieldCount(), 5);
}

TEST_P(ReportStatementsTest, ALogOnRoleOfTheServerSeesTheCompaniesOfItsUser)
{
    if (m_connection.dialect() != db::Dialect::PostgreSQL)
        GTEST_SKIP() << "log-on roles named user@database are the server's";
    db::Query database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    // The role name contains the name of the database, which is asked of the server rather than
    // assumed. The alias is quoted because PostgreSQL would otherwise fold it to small letters.
    database.setSql(QStringLiteral("select current_database() \"NAME\""));
    database.open();
    db::Query logon;
    logon.setDatabaseName(QStringLiteral("Data_Base"));
    logon.setSql(QStringLiteral("select norva_logon(:usuario)"));
    // Gives a name of the form ana@database, which must lead to the permissions of ANA.
    logon.param(QStringLiteral("usuario"))
        .setText(QStringLiteral("ana@") + database.fieldByName(QStringLiteral("NAME")).asString());
    logon.execute();
    db::Query q;
    prepare(q, QStringLiteral("Q_Empresa"));
    q.open();
    // The fixture permits ANA five companies: 1, 2, 10, 105 and 120.
    EXPECT_EQ(q.recordCount(), 5);
}

// Each backend is named in the test names instead of numbered, so a failure shows at once where it
// happened. These names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, ReportStatementsTest,
                         ::testing::Values(Backend::NativeSqlite, Backend::QtSqlite, Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return testsupport::backendName(info.param);
                         });

} // namespace
