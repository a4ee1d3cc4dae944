/*
 * Generates a demo ERP database for a fixed day and box count, then queries it to check both the
 * data and the report statements that run on it. The suite builds the database once in a temporary
 * folder and keeps one connection open, which the tests share and only read; the repeatability
 * test makes a second database to compare with it. The settings tests need no database and check
 * that what writeSettingsFile() writes comes back unchanged through io::SettingsFile.
 */
#include "bench/erpdb_report_sql.h"
#include "erpdb/demo/demogenerator.h"
#include "erpdb/demo/settingsfile.h"
#include "erpdb/install.h"
#include "erpdb/schema.h"
#include "erpdb/statement.h"
#include "platform/io/settingsfile.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace erpdb {
namespace {

// Counted in days from 1970-01-01. Sixty days ending here begin at 20437 - 59 = 20378, which is
// 2025-10-17, the first day used in the queries below.
constexpr long long kToday = 20437; // 2025-12-15
constexpr long long kBoxes = 3000;

// One demo database, generated once for every test of this file.
class DemoTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        const std::string path = createDatabase(s_dir->path().toStdString());
        sqlite3* raw = nullptr;
        sqlite3_open(path.c_str(), &raw);
        install(raw);
        s_counts = DemoGenerator(raw, kBoxes, "norva$admin").generate(kToday, {});
        // The generating connection is closed and a new one opened, so the tests read what reached
        // the files. install() runs again because its work belongs to a single connection.
        sqlite3_close(raw);
        sqlite3_open(path.c_str(), &s_db);
        install(s_db);
    }
    static void TearDownTestSuite()
    {
        // Closed before the folder object is deleted, because that deletion removes the files.
        sqlite3_close(s_db);
        delete s_dir;
    }

    static long long count(const std::string& sql)
    {
        Statement query(s_db, sql);
        query.step();
        return query.integer(0);
    }

    // Rows of a report statement for company 1 over the whole period; filters as given.
    // Binds by position: the named parameters number themselves in order of appearance.
    static long long reportRows(const std::string& sql, long long cliente = 0,
                                const std::string& produto = "0", double* pecas = nullptr)
    {
        // A filter of 0 means no filter, so by default only the company and the period narrow the
        // rows.
        Statement query(s_db, sql);
        query.bind(1, 1LL)
            .bind(2, std::string("2025-10-17"))
            .bind(3, std::string("2025-12-15"))
            .bind(4, cliente)
            .bind(5, 0LL)
            .bind(6, 0LL)
            .bind(7, produto)
            .bind(8, std::string("0"));
        long long rows = 0;
        double sum = 0;
        while (query.step()) {
            ++rows;
            // Column 14, counted from zero, holds the pieces. stod() throws on empty text, so each
            // row needs a number there.
            sum += std::stod(query.text(14));
        }
        if (pecas)
            *pecas = sum;
        return rows;
    }

    static QTemporaryDir* s_dir;
    static sqlite3* s_db;
    static DemoCounts s_counts;
};

QTemporaryDir* DemoTest::s_dir = nullptr;
sqlite3* DemoTest::s_db = nullptr;
DemoCounts DemoTest::s_counts;

TEST_F(DemoTest, GeneratesTheRequestedBoxesOverSixtyDays)
{
    EXPECT_EQ(s_counts.boxes, kBoxes);
    EXPECT_EQ(count("select count(*) from norva_pcp.lote_entrada"), kBoxes);
    EXPECT_EQ(count("select count(distinct substr(data_emissao, 1, 10)) from norva_mat.nota_saida"), 60);
    // The upper bound is the day after the last one, because dates are compared as text and
    // '2025-12-15 08:00' sorts after '2025-12-15'.
    EXPECT_EQ(
        count(
            "select count(*) from norva_mat.nota_saida where data_emissao < '2025-10-17' or data_emissao >= '2025-12-16'"),
        0);
    EXPECT_GT(count("select count(*) from norva_mat.nota_saida where length(data_emissao) > 10"), 0);
    EXPECT_GT(count("select count(*) from norva_pcp.lote_entrada where id_rastreio_origem is null"), 0);
    // A null origin makes the not in test null rather than true, so this counts only boxes whose
    // origin number has no matching row; the check above counts the null ones.
    EXPECT_GT(count("select count(*) from norva_pcp.lote_entrada l where id_rastreio_origem not in"
                    " (select id_recepcao_item_rastreado from norva_pcp.recepcao_item_rastreado)"),
              0);
    EXPECT_GT(count("select count(*) from norva_ven.produto where apuracao_quantidade_expedida = 1"), 0);
    EXPECT_GE(count("select count(*) from norva_fin.cliente"), 200);
}

TEST_F(DemoTest, SameDayGivesTheSameDatabase)
{
    QTemporaryDir other;
    const std::string path = createDatabase(other.path().toStdString());
    sqlite3* raw = nullptr;
    sqlite3_open(path.c_str(), &raw);
    // Declared after the folder, so the connection closes before the files are removed.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    install(raw);
    DemoGenerator(raw, kBoxes, "norva$admin").generate(kToday, {});
    // Counts and sums over the boxes serve as a short fingerprint of the data; rounding the weight
    // keeps tiny floating-point differences out of it.
    const char* digest = "select count(*), sum(numero_caixa), sum(id_rastreio_origem), round(sum(peso), 3),"
                         " max(data_validade) from norva_pcp.lote_entrada";
    Statement mine(s_db, digest), theirs(raw, digest);
    ASSERT_TRUE(mine.step());
    ASSERT_TRUE(theirs.step());
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(mine.text(column), theirs.text(column)) << column;
}

TEST_F(DemoTest, CompanyOneHasALogoTheOthersNone)
{
    Statement query(s_db, "select codigo_empresa, logotipo from norva_fis.empresa order by 1");
    int withLogo = 0;
    while (query.step()) {
        if (query.isNull(1))
            continue;
        ++withLogo;
        EXPECT_EQ(query.integer(0), 1);
        // The length travels with the bytes because a BMP contains zero bytes, at which a plain C
        // string would end.
        const std::string bytes = query.text(1);
        const QImage image = QImage::fromData(QByteArray(bytes.data(), static_cast<int>(bytes.size())),
                                              "BMP");
        EXPECT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(240, 64));
    }
    EXPECT_EQ(withLogo, 1);
}

TEST_F(DemoTest, ReportStatementsRunOnTheSchema)
{
    // Counts the boxes by plain joins with the same company and dates that reportRows() binds, so
    // the analytic report must give one row for each.
    const long long expected = count(
        "select count(*) from norva_pcp.lote_entrada l, norva_ven.item_pedido_lote ipl, norva_ven.item_pedido ip,"
        " norva_ven.pedido p, norva_mat.nota_saida ns where l.id_item_pedido_lote = ipl.id_item_pedido_lote"
        " and ipl.sequencial_item_pedido = ip.sequencial_item_pedido and ip.sequencial_pedido = p.sequencial_pedido"
        " and ns.sequencial_pedido = p.sequencial_pedido and p.codigo_empresa = 1 and l.numero_caixa is not null"
        " and ns.data_emissao between '2025-10-17' and '2025-12-15'");
    double analyticPieces = 0, syntheticPieces = 0;
    EXPECT_EQ(reportRows(bench::analyticSql(), 0, "0", &analyticPieces), expected);
    const long long synthetic = reportRows(bench::syntheticSql(), 0, "0", &syntheticPieces);
    EXPECT_GT(synthetic, 0);
    // The synthetic report groups boxes: fewer rows, but the same total of pieces.
    EXPECT_LT(synthetic, expected);
    EXPECT_DOUBLE_EQ(analyticPieces, syntheticPieces);
    EXPECT_EQ(reportRows(bench::analyticSql(), 99999), 0);
    // The product filter is text that must convert to a number, and 1a does not.
    EXPECT_THROW(reportRows(bench::analyticSql(), 0, "1a"), DatabaseError);
}

TEST(SettingsFile, IsPrivateAndHoldsEverySetting)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("conf/ven118.ini").toStdString();
    // The conf folder does not exist yet, so writing has to create it.
    writeSettingsFile(path, "/data/erp.db", "norva$admin");
    const auto perms = std::filesystem::status(path).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    const io::SettingsFile settings = io::SettingsFile::read(QString::fromStdString(path));
    EXPECT_EQ(settings.value("database", "server_name"), "/data/erp.db");
    EXPECT_EQ(settings.value("database", "user_name"), "norva$admin");
    EXPECT_EQ(settings.value("database", "driver"), "QSQLITE");
    const QString password = settings.value("database", "password").value_or(QString());
    EXPECT_EQ(password.size(), 24);
    EXPECT_NE(password, settings.value("database", "role_password"));
    EXPECT_FALSE(settings.readableByOthers());
}

// Folder and user names are the operator's; the reader must get back what was written.
TEST(SettingsFile, KeepsNamesThatAnIniReaderWouldCut)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("ven118.ini").toStdString();
    // In an INI file a semicolon can start a comment, a comma can split a value, quotes and
    // backslashes can be read as escapes, and the blanks around the user name can be trimmed.
    const std::string server = "/data/a;b,c \\\"quoted\" ção/erp.db";
    writeSettingsFile(path, server, " ana;1 ");
    const io::SettingsFile settings = io::SettingsFile::read(QString::fromStdString(path));
    EXPECT_EQ(settings.value("database", "server_name"), QString::fromStdString(server));
    EXPECT_EQ(settings.value("database", "user_name"), " ana;1 ");
}

} // namespace
} // namespace erpdb
