// The ERP database's sessions and functions as every backend gives them to the module.
#include "erpdb/install.h"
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

const char* const kFixture = R"sql(
insert into main.erp_config values ('default_user', 'norva$admin');
insert into norva_fis.empresa (codigo_empresa, razao_social) values (1, 'Um'), (2, 'Dois');
insert into main.usuario_empresa values ('NORVA$ADMIN', 2);
insert into main.erro_mensagem values ('ORA-01722', 'Número inválido.');
)sql";

class ErpSessions : public ::testing::TestWithParam<Backend>
{
protected:
    static void TearDownTestSuite() { s_databases.clear(); }

    void SetUp() override
    {
        if (GetParam() == Backend::PostgreSQL) {
            VEN118_REQUIRE_POSTGRES();
        }
        testsupport::ErpDatabase& database = s_databases.of(GetParam());
        m_database = &database;
        execute(QStringLiteral("A"), QStringLiteral("delete from norva_fis.inconsistencia_contabilizacao"));
    }

    // The connection name, opened on the test's database on first use.
    db::Connection& connection(const QString& name)
    {
        std::unique_ptr<db::Connection>& connection = m_connections[name];
        if (!connection) {
            connection = std::make_unique<db::Connection>();
            connection->setName(name);
            connection->setDriver(m_database->driver());
            connection->setParameters(m_database->parameters());
        }
        return *connection;
    }

    QString value(const QString& name, const QString& sql)
    {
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
    db::SqliteHook m_hook{[](sqlite3* handle) { erpdb::install(handle); }};
    std::map<QString, std::unique_ptr<db::Connection>> m_connections;
};

TEST_P(ErpSessions, EachSessionSeesOnlyItsOwnRowsAndCompany)
{
    const QString a = QStringLiteral("A"), b = QStringLiteral("B");
    execute(a, QStringLiteral("select norva_pkg_norva_set_empresa(1)"));
    execute(b, QStringLiteral("select norva_pkg_norva_set_empresa(2)"));
    execute(a, QStringLiteral(
                   "insert into norva.norva_session (name, c_value, n_value) values ('*BDE*A', 'a', 1)"));
    execute(b, QStringLiteral(
                   "insert into norva.norva_session (name, c_value, n_value) values ('*BDE*B', 'b', 1);"
                   "insert into norva.norva_session (name, c_value, n_value) values ('*BDE*C', 'c', 2)"));
    EXPECT_EQ(value(a, QStringLiteral("select norva_pkg_norva_get_empresa()")), QStringLiteral("1"));
    EXPECT_EQ(value(b, QStringLiteral("select norva_pkg_norva_get_empresa()")), QStringLiteral("2"));
    EXPECT_EQ(value(a, QStringLiteral("select count(*) from norva.norva_session")), QStringLiteral("1"));
    EXPECT_EQ(value(b, QStringLiteral("select count(*) from norva.norva_session")), QStringLiteral("2"));
    execute(b, QStringLiteral("delete from norva.norva_session where name like '*BDE*%'"));
    EXPECT_EQ(value(a, QStringLiteral("select c_value from norva.norva_session")), QStringLiteral("a"));

    connection(a).close();
    EXPECT_EQ(value(a, QStringLiteral("select count(*) from norva.norva_session")), QStringLiteral("0"));
    EXPECT_EQ(value(a, QStringLiteral("select norva_pkg_norva_get_empresa()")), QStringLiteral("<null>"));
}

TEST_P(ErpSessions, TheErpFunctionsAnswerAlike)
{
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
    for (const auto& [sql, expected] : cases)
        EXPECT_EQ(value(QStringLiteral("A"), QString::fromUtf8(sql)), QString::fromUtf8(expected)) << sql;
    EXPECT_TRUE(error(QStringLiteral("A"), QStringLiteral("select to_number('12a')"))
                    .contains(QStringLiteral("ORA-01722")));
}

TEST_P(ErpSessions, InconsistenciesWaitInTheirSessionUntilRecorded)
{
    const QString a = QStringLiteral("A"), b = QStringLiteral("B");
    const QString add = QStringLiteral(
        "select norva_fis_pkg_inconsistencia_contabil_adiciona(1, '2026-12-01', %1,"
        " 'NF', 'doc', 'sem conta')");
    execute(a, QStringLiteral("select norva_fis_pkg_inconsistencia_contabil_zera_inconsistencia()"));
    execute(b, QStringLiteral("select norva_fis_pkg_inconsistencia_contabil_zera_inconsistencia()"));
    execute(a, add.arg(10));
    execute(b, add.arg(20));
    execute(a, QStringLiteral("select norva_fis_pkg_inconsistencia_contabil_grava_inconsistencia()"));
    EXPECT_EQ(value(b, QStringLiteral("select sum(chave) from norva_fis.inconsistencia_contabilizacao")),
              QStringLiteral("10"));
    execute(a, QStringLiteral("select norva_fis_pkg_inconsistencia_contabil_zera_inconsistencia()"));
    execute(a, QStringLiteral("select norva_fis_pkg_inconsistencia_contabil_grava_inconsistencia()"));
    EXPECT_EQ(value(b, QStringLiteral("select count(*) from norva_fis.inconsistencia_contabilizacao")),
              QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Backends, ErpSessions,
                         ::testing::Values(Backend::NativeSqlite, Backend::QtSqlite, Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return testsupport::backendName(info.param);
                         });

// The role's password guards the role on a server; SQLite has no role to guard.
TEST(ErpServerRole, TakenOnlyWithItsPassword)
{
    VEN118_REQUIRE_POSTGRES();
    testsupport::ErpDatabase database(Backend::PostgreSQL, QStringLiteral("ven118_erp_role"));
    db::Connection connection;
    connection.setName(QStringLiteral("Role"));
    connection.setDriver(database.driver());
    connection.setParameters(database.parameters());
    db::Query query;
    query.setDatabaseName(QStringLiteral("Role"));
    query.setSql(QStringLiteral("select norva_set_role('NORVA_USER', :senha); set role norva_user"));
    query.param(QStringLiteral("senha")).setText(QStringLiteral("wrong"));
    try {
        query.execute();
        ADD_FAILURE() << "the role was taken with a wrong password";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ORA-01924"))) << e.message().toStdString();
    }
    query.param(QStringLiteral("senha")).setText(QString());
    query.execute();
    query.setSql(QStringLiteral("select current_user"));
    query.open();
    EXPECT_EQ(query.field(0).asString(), QStringLiteral("norva_user"));
    query.setSql(QStringLiteral("select count(*) from norva.role_senha"));
    EXPECT_THROW(query.open(), db::Error);
}

} // namespace
