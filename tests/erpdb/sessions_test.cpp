// The ERP database's sessions and functions as every backend gives them to the module.
#include "erpdb/install.h"
#include "erpdb/roleproof.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/sqlitehook.h"
#include "support/erpdatabases.h"
#include "support/postgresserver.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using testsupport::Backend;

// The user may work in company 2 but not in company 1, which the permission cases below rely on.
// ORA-01722 is the one code with a message of its own, so other codes show the fallback.
const char* const kFixture = R"sql(
insert into main.erp_config values ('default_user', 'norva$admin');
insert into norva_fis.empresa (codigo_empresa, razao_social) values (1, 'Um'), (2, 'Dois');
insert into main.usuario_empresa values ('NORVA$ADMIN', 2);
insert into main.erro_mensagem values ('ORA-01722', 'Número inválido.');
)sql";

// Each test runs once per backend. The databases are static and live through the whole suite,
// while the connections belong to the test object, so each test starts with new sessions on a
// database that earlier tests may have written to.
class ErpSessions : public ::testing::TestWithParam<Backend>
{
protected:
    // Releases the databases once the suite's last test is done, rather than leaving them to the
    // destruction of static objects at program exit.
    static void TearDownTestSuite() { s_databases.clear(); }

    void SetUp() override
    {
        if (GetParam() == Backend::PostgreSQL) {
            VEN118_REQUIRE_POSTGRES();
        }
        testsupport::ErpDatabase& database = s_databases.of(GetParam());
        m_database = &database;
        // Recorded inconsistencies stay in the shared database after the test that wrote them.
        // They are deleted here because a later test counts and sums the whole table.
        execute(QStringLiteral("A"), QStringLiteral("delete from norva_fis.inconsistencia_contabilizacao"));
    }

    // The connection name, opened on the test's database on first use.
    db::Connection& connection(const QString& name)
    {
        // The reference is to the map's own slot, so filling it stores the connection. A name
        // asked for again gets the same object, which keeps its name and parameters even after it
        // was closed.
        std::unique_ptr<db::Connection>& connection = m_connections[name];
        if (!connection) {
            connection = std::make_unique<db::Connection>();
            connection->setName(name);
            connection->setDriver(m_database->driver());
            connection->setParameters(m_database->parameters());
        }
        return *connection;
    }

    // Returns the first column of the first row as text. A missing row and a NULL get markers of
    // their own, so an expectation can tell them from each other and from an empty string.
    QString value(const QString& name, const QString& sql)
    {
        // Called for its side effect: the query finds its connection by name, so one with that
        // name has to exist first.
        connection(name);
        db::Query query;
        query.setDatabaseName(name);
        query.setSql(sql);
        query.open();
        if (query.isEmpty())
            return QStringLiteral("<no row>");
        return query.field(0).isNull() ? QStringLiteral("<null>") : query.field(0).asString();
    }

    void execute(const QString& name, const QString& sql)
    {
        connection(name);
        db::Query query;
        query.setDatabaseName(name);
        query.setSql(sql);
        query.execute();
    }

    // Gives the message of the database error a statement raises, or a marker when it succeeds, so
    // that a failed expectation shows what happened.
    QString error(const QString& name, const QString& sql)
    {
        try {
            value(name, sql);
        } catch (const db::Error& e) {
            return e.message();
        }
        return QStringLiteral("<no error>");
    }

    static inline testsupport::ErpDatabases s_databases{"ven118_erp_sessions", kFixture};
    testsupport::ErpDatabase* m_database = nullptr;
    // Carries the callback that installs the ERP's functions on a SQLite handle. It is declared
    // before the connections, so it exists before the first of them is made and is destroyed after
    // the last one.
    db::SqliteHook m_hook{[](sqlite3* handle) { erpdb::install(handle); }};
    std::map<QString, std::unique_ptr<db::Connection>> m_connections;
};

TEST_P(ErpSessions, EachSessionSeesOnlyItsOwnRowsAndCompany)
{
    const QString a = QStringLiteral("A"), b = QStringLiteral("B");
    // The two sessions choose different companies on the same database. If the choice were shared,
    // B's call would replace A's and the first expectation below would read 2.
    execute(a, QStringLiteral("select norva_pkg_norva_set_empresa(1)"));
    execute(b, QStringLiteral("select norva_pkg_norva_set_empresa(2)"));
    execute(a, QStringLiteral(
                   "insert into norva.norva_session (name, c_value, n_value) values ('*BDE*A', 'a', 1)"));
    // Two rows here against one in A give the sessions different counts, so a shared table (three
    // rows) or a mix-up of the two sessions would show.
    execute(b, QStringLiteral(
                   "insert into norva.norva_session (name, c_value, n_value) values ('*BDE*B', 'b', 1);"
                   "insert into norva.norva_session (name, c_value, n_value) values ('*BDE*C', 'c', 2)"));
    EXPECT_EQ(value(a, QStringLiteral("select norva_pkg_norva_get_empresa()")), QStringLiteral("1"));
    EXPECT_EQ(value(b, QStringLiteral("select norva_pkg_norva_get_empresa()")), QStringLiteral("2"));
    EXPECT_EQ(value(a, QStringLiteral("select count(*) from norva.norva_session")), QStringLiteral("1"));
    EXPECT_EQ(value(b, QStringLiteral("select count(*) from norva.norva_session")), QStringLiteral("2"));
    // The pattern matches A's row too, since "*" is an ordinary character in LIKE. That A's row
    // survives shows that a delete reaches no further than the rows of its own session.
    execute(b, QStringLiteral("delete from norva.norva_session where name like '*BDE*%'"));
    EXPECT_EQ(value(a, QStringLiteral("select c_value from norva.norva_session")), QStringLiteral("a"));

    // Closing ends the session but leaves the Connection object in the map. The next value() goes
    // through the same object and finds a new session: no rows and no company chosen.
    connection(a).close();
    EXPECT_EQ(value(a, QStringLiteral("select count(*) from norva.norva_session")), QStringLiteral("0"));
    EXPECT_EQ(value(a, QStringLiteral("select norva_pkg_norva_get_empresa()")), QStringLiteral("<null>"));
}

TEST_P(ErpSessions, TheErpFunctionsAnswerAlike)
{
    // The first message comes from the table in the fixture. ORA-00001 has no row there, so the
    // answer is the error's own text without its code and cut at the line break. A NULL company is
    // answered with 0, not with NULL, and the company is NULL because this test's session has not
    // set one.
    const std::pair<const char*, const char*> cases[] = {
        {"select norva_pkg_erro_mensagem_erro('ORA-01722: invalid number')", "Número inválido."},
        {"select norva_pkg_erro_mensagem_erro('ORA-00001: unique constraint violated\nline 2')",
         "unique constraint violated"},
        {"select norva_pkg_erro_mensagem_erro('')", "<null>"},
        {"select norva_permissao_empresa(2)", "1"},
        {"select norva_permissao_empresa(1)", "0"},
        {"select norva_permissao_empresa(null)", "0"},
        {"select count(*) from dual", "1"},
        {"select norva_pkg_norva_get_empresa()", "<null>"},
        {"select to_number('12.5') * 2", "25"},
        {"select nvl(null, 'x')", "x"},
    };
    // The expected texts hold accented letters, so both sides are decoded as UTF-8.
    for (const auto& [sql, expected] : cases)
        EXPECT_EQ(value(QStringLiteral("A"), QString::fromUtf8(sql)), QString::fromUtf8(expected)) << sql;
    // The failure has to carry Oracle's code on each backend, whatever wording that backend puts
    // around it.
    EXPECT_TRUE(error(QStringLiteral("A"), QStringLiteral("select to_number('12a')"))
                    .contains(QStringLiteral("ORA-01722")));
}

TEST_P(ErpSessions, InconsistenciesWaitInTheirSessionUntilRecorded)
{
    // Adding keeps an inconsistency in the memory of its session, recording writes that session's
    // list to the shared table, and clearing empties the list. The two keys, 10 and 20, tell whose
    // rows were written.
    const QString a = QStringLiteral("A"), b = QStringLiteral("B");
    const QString add = QStringLiteral(
        "select norva_fis_pkg_inconsistencia_contabil_adiciona(1, '2026-12-01', %1,"
        " 'NF', 'doc', 'sem conta')");
    execute(a, QStringLiteral("select norva_fis_pkg_inconsistencia_contabil_zera_inconsistencia()"));
    execute(b, QStringLiteral("select norva_fis_pkg_inconsistencia_contabil_zera_inconsistencia()"));
    execute(a, add.arg(10));
    execute(b, add.arg(20));
    execute(a, QStringLiteral("select norva_fis_pkg_inconsistencia_contabil_grava_inconsistencia()"));
    // Read through B, so A's row has to be visible outside the session that recorded it. The sum
    // is 10 rather than 30 because B's own row is still waiting in B.
    EXPECT_EQ(value(b, QStringLiteral("select sum(chave) from norva_fis.inconsistencia_contabilizacao")),
              QStringLiteral("10"));
    // After clearing, recording again adds nothing and the count stays at 1. Had the list
    // survived, A's row would be written a second time. It also shows that clearing the session's
    // list leaves the recorded row in place.
    execute(a, QStringLiteral("select norva_fis_pkg_inconsistencia_contabil_zera_inconsistencia()"));
    execute(a, QStringLiteral("select norva_fis_pkg_inconsistencia_contabil_grava_inconsistencia()"));
    EXPECT_EQ(value(b, QStringLiteral("select count(*) from norva_fis.inconsistencia_contabilizacao")),
              QStringLiteral("1"));
}

// The third argument names each instance after its backend instead of by its index, so a failure
// tells at once which backend it concerns.
INSTANTIATE_TEST_SUITE_P(Backends, ErpSessions,
                         ::testing::Values(Backend::NativeSqlite, Backend::QtSqlite, Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return testsupport::backendName(info.param);
                         });

// A fresh ERP database on the server (role password empty) and a query on a connection to it.
struct ServerRoleDatabase
{
    ServerRoleDatabase()
    {
        connection.setName(QStringLiteral("Role"));
        connection.setDriver(database.driver());
        connection.setParameters(database.parameters());
        query.setDatabaseName(QStringLiteral("Role"));
    }

    // The order of the members matters: they are destroyed in reverse, so the query goes before
    // its connection and the connection before the database it is open on.
    testsupport::ErpDatabase database{Backend::PostgreSQL, QStringLiteral("ven118_erp_role")};
    db::Connection connection;
    db::Query query;
};

// The role's password guards the role on a server; SQLite has no role to guard. The server
// is answered a challenge: a wrong answer, an answer without a challenge and a right answer
// given a second time are all refused.
TEST(ErpServerRole, TakenOnlyWithTheAnswerToItsChallenge)
{
    VEN118_REQUIRE_POSTGRES();
    ServerRoleDatabase server;
    db::Query& query = server.query;
    // Asks the server for a new challenge and computes the reply on the client from the salt, the
    // challenge and the password, so the password itself is not sent. The query is closed because
    // the same object then carries the statement that takes the role.
    auto answer = [&query](const std::string& password) {
        query.setSql(QStringLiteral("select sal, desafio from norva_role_desafio('NORVA_USER')"));
        query.open();
        const std::string result = erpdb::roleAnswer(query.field(0).asString().toStdString(),
                                                     query.field(1).asString().toStdString(), password);
        query.close();
        return QString::fromStdString(result);
    };
    // Sends the reply and takes the role in one execution. A refusal raises an error, so "set
    // role" is not reached. An error other than the expected refusal is returned in full, so that
    // it shows in the failed comparison instead of passing as a refusal.
    auto setRole = [&query](const QString& reply) {
        query.setSql(QStringLiteral("select norva_set_role('NORVA_USER', :resposta); set role norva_user"));
        query.param(QStringLiteral("resposta")).setText(reply);
        try {
            query.execute();
            return QStringLiteral("taken");
        } catch (const db::Error& e) {
            return e.message().contains(
                       QLatin1String("ORA-01924: role 'NORVA_USER' not granted or does not exist"))
                       ? QStringLiteral("refused")
                       : e.message();
        }
    };
    const QString refused = QStringLiteral("refused");

    // The role's password is empty in this database, so any other text gives a wrong answer.
    EXPECT_EQ(setRole(answer("wrong")), refused);
    EXPECT_EQ(setRole(QString()), refused);
    const QString right = answer("");
    EXPECT_EQ(setRole(right), QStringLiteral("taken"));
    EXPECT_EQ(setRole(right), refused) << "a right answer taken twice";
    // Called only to have a new challenge issued; its reply is dropped. The old reply now meets a
    // challenge it was not computed for, whereas in the attempt before it met one already used.
    answer("");
    EXPECT_EQ(setRole(right), refused) << "an old answer to a new challenge";

    // The role taken by the one accepted answer is still in force after the two refusals that
    // followed it.
    query.setSql(QStringLiteral("select current_user"));
    query.open();
    EXPECT_EQ(query.field(0).asString(), QStringLiteral("norva_user"));
    // The session now runs as the role, which must be unable to read either the stored passwords
    // or the challenges.
    for (const char* table : {"norva.role_senha", "norva.role_desafio"}) {
        query.setSql(QStringLiteral("select count(*) from ") + QLatin1String(table));
        EXPECT_THROW(query.open(), db::Error) << table;
    }
}

// The server's HMAC is the standard one the client computes (RFC 4231, cases 2 and 6: a
// short key and one longer than the hash's block).
TEST(ErpServerRole, ServerHmacMatchesTheStandardVectors)
{
    VEN118_REQUIRE_POSTGRES();
    ServerRoleDatabase server;
    db::Query& query = server.query;
    // The key is an SQL expression, because it has to reach the function as bytes: the second one
    // is 131 bytes of 0xaa, longer than SHA-256's 64-byte block, so it takes the branch that
    // hashes the key first. The expected values are lower-case hex, as encode() writes it.
    const struct
    {
        const char* keySql;
        const char* message;
        const char* expected;
    } cases[] = {{"convert_to('Jefe', 'UTF8')", "what do ya want for nothing?",
                  "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
                 {"decode(repeat('aa', 131), 'hex')",
                  "Test Using Larger Than Block-Size Key - Hash Key First",
                  "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"}};
    for (const auto& c : cases) {
        // The key expression is pasted into the statement, since a bound parameter would arrive as
        // plain text and not be evaluated; the message is bound.
        query.setSql(QStringLiteral("select encode(norva.hmac_sha256(%1, convert_to(:m, 'UTF8')), 'hex')")
                         .arg(QLatin1String(c.keySql)));
        query.param(QStringLiteral("m")).setText(QString::fromLatin1(c.message));
        query.open();
        EXPECT_EQ(query.field(0).asString(), QLatin1String(c.expected)) << c.message;
        query.close();
    }
}

} // namespace
