/*
 * Checks that install() makes a SQLite connection behave like the ERP's database server: it
 * attaches the schema files beside the main file, adds a session schema private to the connection,
 * and provides server functions that fail with ORA- messages. SetUp() fills a small database
 * through a connection of its own and closes it; tests then use first(), or open() when they need
 * a second connection or another user. Session rows, current user, current company and pending
 * inconsistencies must not pass from one connection to another.
 */
#include "erpdb/install.h"
#include "erpdb/schema.h"
#include "erpdb/statement.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace erpdb {
namespace {

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// A throwaway ERP database folder with two connections open on it.
class InstallTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_mainPath = createDatabase(m_dir.path().toStdString());
        sqlite3* setup = nullptr;
        sqlite3_open(m_mainPath.c_str(), &setup);
        attachSchemaFiles(setup);
        // NORVA$ADMIN gets company 2 but not 1, which the permission tests rely on. The default
        // user is stored in lower case, while the permission row has the upper case that user()
        // returns.
        execute(setup,
                "insert into main.erp_config values ('default_user', 'norva$admin');"
                "insert into norva_fis.empresa (codigo_empresa, razao_social) values (1, 'Um'), (2, 'Dois');"
                "insert into main.usuario_empresa values ('NORVA$ADMIN', 2);"
                "insert into main.erro_mensagem values ('ORA-01722', 'Número inválido.');");
        sqlite3_close(setup);
    }

    Connection open(const std::string& uri)
    {
        sqlite3* db = nullptr;
        // Without the create flag a wrong path fails instead of making an empty database. The URI
        // flag lets callers add ?user= to a file: name.
        const int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
        // Takes the handle before rc is looked at, because SQLite usually returns one even when
        // opening fails, and it still has to be closed.
        Connection connection(db, &sqlite3_close);
        if (rc != SQLITE_OK)
            throw DatabaseError(sqlite3_errmsg(db));
        install(db);
        return connection;
    }

    sqlite3* first()
    {
        // Opened at first use, so a test can change the folder or open its own connection before
        // this one exists.
        if (!m_first)
            m_first = std::make_unique<Connection>(open(m_mainPath));
        return m_first->get();
    }

    static std::string value(sqlite3* db, const std::string& sql)
    {
        Statement query(db, sql);
        if (!query.step())
            return "<no row>";
        // The markers keep null and no row apart from each other and from an empty text.
        return query.isNull(0) ? "<null>" : query.text(0);
    }

    static std::string error(sqlite3* db, const std::string& sql)
    {
        try {
            value(db, sql);
        } catch (const DatabaseError& e) {
            return e.what();
        }
        return "<no error>";
    }

    QTemporaryDir m_dir;
    std::string m_mainPath;
    // Declared after m_dir, so the connection closes before the folder is removed.
    std::unique_ptr<Connection> m_first;
};

TEST_F(InstallTest, SchemasBesideTheMainFileAreAttached)
{
    EXPECT_EQ(value(first(), "select count(*) from NORVA_FIS.EMPRESA"), "2");
    for (const auto& table :
         {"norva_fin.cliente", "norva_ven.produto", "norva_ven.pedido", "norva_ven.item_pedido",
          "norva_ven.item_pedido_lote", "norva_ven.romaneio", "norva_mat.nota_saida",
          "norva_pcp.lote_entrada", "norva_pcp.recepcao_item_rastreado",
          "norva_fis.inconsistencia_contabilizacao", "norva.norva_session", "dual"})
        EXPECT_NO_THROW(value(first(), std::string("select count(*) from ") + table)) << table;
}

TEST_F(InstallTest, InstallingTwiceKeepsOneSessionSchema)
{
    // This row is the witness: if the second install() made the session schema anew, the count
    // would drop to 0.
    execute(first(), "insert into norva.norva_session values ('*BDE*A', 'x', 1)");
    install(first());
    EXPECT_EQ(value(first(), "select count(*) from norva.norva_session"), "1");
    EXPECT_EQ(value(first(), "select user()"), "NORVA$ADMIN");
}

TEST_F(InstallTest, SessionRowsAndCompanyBelongToOneConnection)
{
    Connection second = open(m_mainPath);
    execute(first(), "insert into norva.norva_session values ('*BDE*LANGUAGE', '2', 1);"
                     "select norva_pkg_norva_set_empresa(2)");
    EXPECT_EQ(value(first(), "select count(*) from norva.norva_session"), "1");
    EXPECT_EQ(value(second.get(), "select count(*) from norva.norva_session"), "0");
    EXPECT_EQ(value(first(), "select norva_pkg_norva_get_empresa()"), "2");
    EXPECT_EQ(value(second.get(), "select norva_pkg_norva_get_empresa()"), "<null>");
    execute(second.get(), "select norva_pkg_norva_set_empresa(1.0)");
    EXPECT_EQ(value(second.get(), "select norva_pkg_norva_get_empresa()"), "1");
    EXPECT_EQ(value(first(), "select norva_pkg_norva_get_empresa()"), "2");
}

TEST_F(InstallTest, UserComesFromTheUriThenTheDefaultSetting)
{
    EXPECT_EQ(value(first(), "select user()"), "NORVA$ADMIN");
    // The user in the URI wins over the default_user setting and is put in upper case. A later
    // norva_logon() replaces it for this connection alone.
    Connection ana = open("file:" + m_mainPath + "?user=ana");
    EXPECT_EQ(value(ana.get(), "select user()"), "ANA");
    execute(ana.get(), "select norva_logon('bruno')");
    EXPECT_EQ(value(ana.get(), "select user()"), "BRUNO");
    EXPECT_EQ(value(first(), "select user()"), "NORVA$ADMIN");
}

TEST_F(InstallTest, PermissionFollowsTheConnectionsUser)
{
    EXPECT_EQ(value(first(), "select norva_permissao_empresa(2)"), "1");
    EXPECT_EQ(value(first(), "select norva_permissao_empresa(2.0)"), "1");
    EXPECT_EQ(value(first(), "select norva_permissao_empresa(1)"), "0");
    EXPECT_EQ(value(first(), "select norva_permissao_empresa(null)"), "0");
    Connection ana = open("file:" + m_mainPath + "?user=ana");
    EXPECT_EQ(value(ana.get(), "select norva_permissao_empresa(2)"), "0");
}

TEST_F(InstallTest, CompanyListStatementRunsAsWritten)
{
    execute(
        first(),
        "insert into norva_fis.empresa (codigo_empresa, razao_social, uf, cidade) values (120, 'Cento', 'PR', 'X');"
        "insert into main.usuario_empresa values ('NORVA$ADMIN', 120);");
    const std::string sql =
        "select * from (select codigo_empresa, '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social,"
        " uf, cidade ||' - ' ||uf cidade, razao_social nome_empresa from norva_fis.empresa empresa"
        " where norva_permissao_empresa(empresa.codigo_empresa) = 1) order by razao_social";
    Statement query(first(), sql);
    std::vector<std::string> texts;
    while (query.step())
        texts.push_back(query.text(1));
    // Company 1 is absent because the user has no permission row for it. The mask 09 has room for
    // two digits after a blank for the sign, so 2 becomes ' 02' and 120 becomes ###. Sorting uses
    // the built label, not the bare name: a blank sorts before #, which puts Dois ahead of Cento.
    EXPECT_EQ(texts, (std::vector<std::string>{"( 02) Dois", "(###) Cento"}));
}

TEST_F(InstallTest, ToNumberFailsOnLetters)
{
    EXPECT_EQ(value(first(), "select to_number('0012')"), "12");
    EXPECT_EQ(value(first(), "select typeof(to_number('7'))"), "integer");
    EXPECT_EQ(value(first(), "select to_number(null)"), "<null>");
    EXPECT_EQ(error(first(), "select to_number('12a')"), "ORA-01722: invalid number");
    // The conversion also has to fail inside order by, where its value is not part of the result.
    EXPECT_EQ(error(first(), "select 1 from dual order by to_number('A1')"), "ORA-01722: invalid number");
}

TEST_F(InstallTest, DecodeTreatsZeroAsAnyValue)
{
    // The text '0' equals the number 0, so a filter of 0 picks the first result whether it arrives
    // as text or as a number.
    EXPECT_EQ(value(first(), "select decode('0', 0, 'any', 'one')"), "any");
    EXPECT_EQ(value(first(), "select decode(0, 0, 'any', 'one')"), "any");
    EXPECT_EQ(value(first(), "select decode('12', 0, 'any', 'one')"), "one");
    // Two nulls match in decode, unlike with =. An unpaired last argument is the default; without
    // one, as in the next check, no match gives null.
    EXPECT_EQ(value(first(), "select decode(null, null, 'null matches', 'no')"), "null matches");
    EXPECT_EQ(value(first(), "select decode(3, 1, 'a', 2, 'b')"), "<null>");
    EXPECT_EQ(value(first(), "select decode(2, 1, 'a', 2, 'b', 'c')"), "b");
    // The default '15' is text, but comes back as an integer beside the numeric result 100.
    EXPECT_EQ(value(first(), "select typeof(decode('15', 0, 100, '15'))"), "integer");
    EXPECT_EQ(error(first(), "select decode('1x', 0, 1, 2)"), "ORA-01722: invalid number");
}

TEST_F(InstallTest, ToCharAndToDateMasks)
{
    EXPECT_EQ(value(first(), "select to_char(1, '09')"), " 01");
    EXPECT_EQ(value(first(), "select to_char(100, '09')"), "###");
    EXPECT_EQ(value(first(), "select to_char('2026-12-15 08:30:00', 'dd/mm/yyyy')"), "15/12/2026");
    EXPECT_EQ(value(first(), "select to_char(2.5)"), "2.5");
    // Dates come back as ISO text, year first, so comparing them as text follows the calendar.
    EXPECT_EQ(value(first(), "select to_date('15/12/2026', 'dd/mm/yyyy')"), "2026-12-15");
    EXPECT_EQ(error(first(), "select to_date('31/02/2026', 'dd/mm/yyyy')"),
              "ORA-01847: day of month must be between 1 and last day of month");
    EXPECT_EQ(value(first(), "select to_date('')"), "<null>");
}

TEST_F(InstallTest, NlsParametersSetTheDefaultDateFormat)
{
    // Has to run before norva_set_nls_parameters(), whose effect stays on the connection. After it
    // the day comes first, so 01/02/2026 is read as 1 February.
    EXPECT_EQ(value(first(), "select to_char('2026-12-15')"), "2026-12-15");
    execute(first(), "select norva_set_nls_parameters()");
    EXPECT_EQ(value(first(), "select to_char('2026-12-15')"), "15/12/2026");
    EXPECT_EQ(value(first(), "select to_date('01/02/2026')"), "2026-02-01");
}

TEST_F(InstallTest, NvlSysdateAndRole)
{
    EXPECT_EQ(value(first(), "select nvl(null, 'b')"), "b");
    EXPECT_EQ(value(first(), "select nvl('a', 'b')"), "a");
    EXPECT_EQ(value(first(), "select length(sysdate()) >= 10 and sysdate() like '2%-%-%'"), "1");
    EXPECT_EQ(value(first(), "select norva_set_role('NORVA_USER', 'whatever')"), "<null>");
    EXPECT_EQ(error(first(), "select norva_set_role('DBA')"),
              "ORA-01924: role 'DBA' not granted or does not exist");
}

TEST_F(InstallTest, FixedDateStopsTheServerClock)
{
    execute(first(), "insert into main.erp_config values ('fixed_date', '2026-12-15 12:00:00')");
    EXPECT_EQ(value(first(), "select sysdate()"), "2026-12-15 12:00:00");
    execute(first(), "delete from main.erp_config where name = 'fixed_date'");
    // Deleting the row is enough to let the clock run again, with no new install() on this
    // connection.
    EXPECT_NE(value(first(), "select sysdate()"), "2026-12-15 12:00:00");
}

TEST_F(InstallTest, LikeIsCaseSensitive)
{
    // SQLite's own like ignores the case of ASCII letters, so install() has to change that for the
    // connection.
    EXPECT_EQ(value(first(), "select 'abc' like 'A%'"), "0");
    EXPECT_EQ(value(first(), "select '*BDE*X' like '*BDE*%'"), "1");
}

TEST_F(InstallTest, ErrorMessageComesFromTheTableOrTheFirstLine)
{
    // A code found in erro_mensagem gives the text stored there. For a code without a row, such as
    // ORA-20001, the code is cut off and only the first line is kept; text without a code passes
    // unchanged.
    EXPECT_EQ(value(first(), "select norva_pkg_erro_mensagem_erro('ORA-01722: invalid number')"),
              "Número inválido.");
    EXPECT_EQ(
        value(
            first(),
            "select norva_pkg_erro_mensagem_erro('ORA-20001: Cliente bloqueado' || char(10) || 'ORA-06512: at line 1')"),
        "Cliente bloqueado");
    EXPECT_EQ(value(first(), "select norva_pkg_erro_mensagem_erro('disk full')"), "disk full");
    EXPECT_EQ(value(first(), "select norva_pkg_erro_mensagem_erro('')"), "<null>");
}

TEST_F(InstallTest, InconsistenciesPendPerConnectionUntilRecordedOrCleared)
{
    Connection second = open(m_mainPath);
    execute(
        first(),
        "select norva_fis_pkg_inconsistencia_contabil_adiciona(1, '2026-12-01', 55, 'NFS', '10001', 'Conta sem saldo')");
    // The second connection has nothing pending, so its call records nothing, and the entry added
    // by the first is still waiting there.
    execute(second.get(), "select norva_fis_pkg_inconsistencia_contabil_grava_inconsistencia()");
    EXPECT_EQ(value(first(), "select count(*) from norva_fis.inconsistencia_contabilizacao"), "0");
    execute(first(), "select norva_fis_pkg_inconsistencia_contabil_grava_inconsistencia()");
    EXPECT_EQ(value(first(),
                    "select especie || ' ' || descricao_erro from norva_fis.inconsistencia_contabilizacao"),
              "NFS Conta sem saldo");
    // The recorded row is deleted between the two calls so that the last count depends only on
    // what was still pending, which after zera is nothing.
    execute(first(), "select norva_fis_pkg_inconsistencia_contabil_zera_inconsistencia();"
                     "delete from norva_fis.inconsistencia_contabilizacao;"
                     "select norva_fis_pkg_inconsistencia_contabil_grava_inconsistencia()");
    EXPECT_EQ(value(first(), "select count(*) from norva_fis.inconsistencia_contabilizacao"), "0");
}

TEST(InstallInMemory, AttachesNoFileButKeepsTheSessionSchema)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    Connection db(raw, &sqlite3_close);
    install(raw);
    // A null name means that no schema called norva_fis is attached yet. attachInMemory() has to
    // add it before createTables() can put tables in it.
    EXPECT_EQ(sqlite3_db_filename(raw, "norva_fis"), nullptr);
    attachInMemory(raw);
    createTables(raw);
    execute(raw, "insert into norva_fis.empresa (codigo_empresa, razao_social) values (1, 'Um');"
                 "insert into norva.norva_session values ('a', 'b', 1)");
    // The tables are joined without a condition, so 1 x 1 rows count as 1; if either were empty
    // the count would be 0.
    Statement query(raw, "select count(*) from norva_fis.empresa, norva.norva_session");
    ASSERT_TRUE(query.step());
    EXPECT_EQ(query.integer(0), 1);
}

// Otherwise the first statement on the schema fails on "no such table" without naming the file.
TEST_F(InstallTest, AMissingSchemaFileIsNamed)
{
    // Only norva_ven is removed. The schema files that remain mark the folder as an ERP database
    // with a gap, whereas the plain file in the next test has none beside it and must open without
    // error.
    const std::string missing = schemaFilePath(m_dir.path().toStdString(), "norva_ven");
    ASSERT_TRUE(std::filesystem::remove(missing));
    try {
        open(m_mainPath);
        FAIL() << "a database without its norva_ven file was opened";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("lacks its schema file " + missing), std::string::npos)
            << e.what();
    }
}

// A plain SQLite file beside no schema files is not an ERP database and opens as it is.
TEST(InstallPlainFile, GetsNoSchemasAndNoError)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("plain.db")).toStdString();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    Connection connection(db, &sqlite3_close);
    EXPECT_NO_THROW(install(db));
}

} // namespace
} // namespace erpdb
