#include "data/StatementCatalogue.h"
#include "reports/ParametrosExpedicao.h"
#include "reports/ReportStatements.h"

#include "erpdb/install.h"
#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/sqlitehook.h"
#include "support/erpdatabases.h"
#include "support/postgresserver.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

const db::Dialect kDialects[] = {db::Dialect::Oracle, db::Dialect::SQLite, db::Dialect::PostgreSQL};

// Statements run for what they do; nothing reads what they return.
const QStringList kCommands = {
    QStringLiteral("DataModule.SetEmpresa"),   QStringLiteral("DataModule.SetNlsParameters"),
    QStringLiteral("DataModule.SetRole"),      QStringLiteral("Erro.GravaInconsistencia"),
    QStringLiteral("Erro.ZeraInconsistencia"), QStringLiteral("GetParametrosSessao.Delete"),
};

// The role's password is the one parameter that differs: the firm's database takes it inside
// the statement's text, a server the answer to its challenge as a parameter, SQLite nothing.
const QString kRole = QStringLiteral("DataModule.SetRole");
// Only a server hands out a challenge for the role, so only its dialect has this statement.
const QString kRoleChallenge = QStringLiteral("DataModule.RoleChallenge");

// Every statement the module ships, as the data module and the report window register them.
db::Catalogue shipped()
{
    db::Catalogue catalogue;
    AddOracleStatements(catalogue);
    AddSqliteStatements(catalogue);
    AddPostgresqlStatements(catalogue);
    AddReportStatements(catalogue);
    return catalogue;
}

// The statements whose rows the module reads.
QStringList queries(const db::Catalogue& catalogue)
{
    QStringList names = catalogue.names();
    for (const QString& command : kCommands)
        names.removeAll(command);
    names.removeAll(kRoleChallenge);
    return names;
}

std::set<QString> parameterNames(const QString& text)
{
    db::Query query;
    query.setSql(text);
    std::set<QString> names;
    for (const db::Parameter& parameter : query.params())
        names.insert(parameter.name().toLower());
    return names;
}

// Words, quoted names, strings and single punctuation marks of a statement; a quoted name
// keeps its quotes so that it is never read as a keyword.
QStringList tokens(const QString& text)
{
    QStringList found;
    for (int i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int end = text.indexOf(c, i + 1);
            while (end >= 0 && c == QLatin1Char('\'') && end + 1 < text.size() && text[end + 1] == c)
                end = text.indexOf(c, end + 2);
            end = end < 0 ? text.size() - 1 : end;
            found << text.mid(i, end - i + 1);
            i = end + 1;
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.')
                   || c == QLatin1Char(':')) {
            const int start = i;
            while (i < text.size()
                   && (text[i].isLetterOrNumber() || text[i] == QLatin1Char('_')
                       || text[i] == QLatin1Char('.') || text[i] == QLatin1Char(':')))
                ++i;
            found << text.mid(start, i - start);
        } else {
            found << QString(c);
            ++i;
        }
    }
    return found;
}

// The output name of one item of a select list as written: its alias, or the column after
// the last dot; "*" for a star.
QString itemName(const QStringList& item)
{
    QString last = item.isEmpty() ? QString() : item.last();
    if (last.startsWith(QLatin1Char('"')))
        return last.mid(1, last.size() - 2).toUpper();
    if (last.endsWith(QLatin1Char('*')))
        return QStringLiteral("*");
    return last.mid(last.lastIndexOf(QLatin1Char('.')) + 1).toUpper();
}

// The output names of the select starting at tokens[at], as written; "select * from (select
// ...)" gives the inner select's.
QStringList writtenColumns(const QStringList& words, int at = 0)
{
    QStringList columns;
    QStringList item;
    int depth = 0;
    int i = at + 1;
    for (; i < words.size(); ++i) {
        const QString& word = words[i];
        if (depth == 0
            && (word == QLatin1String(",")
                || word.compare(QLatin1String("from"), Qt::CaseInsensitive) == 0)) {
            columns << itemName(item);
            item.clear();
            if (word != QLatin1String(","))
                break;
            continue;
        }
        depth += word == QLatin1String("(") ? 1 : word == QLatin1String(")") ? -1 : 0;
        item << word;
    }
    if (!item.isEmpty())
        columns << itemName(item);
    if (columns == QStringList{QStringLiteral("*")} && i + 2 < words.size()
        && words[i + 1] == QLatin1String("("))
        return writtenColumns(words, i + 2);
    return columns;
}

QStringList writtenColumns(const QString& text)
{
    return writtenColumns(tokens(text));
}

TEST(StatementCatalogueTest, ReadsTheOutputNamesOfASelectAsWritten)
{
    struct Case
    {
        const char* text;
        QStringList columns;
    };
    const Case cases[] = {
        {"select a.b, c d, sum(e + f) g, 'x, y' h from t", {"B", "D", "G", "H"}},
        {"SELECT SYSDATE \"Data\" FROM DUAL", {"DATA"}},
        {"select f(:1) mensagem", {"MENSAGEM"}},
        {"select case when a = 1 then (b) else c end v, decode(:x, 0, y, :x) w from t", {"V", "W"}},
        {"select i.*, substr(i.d, 1, 2) descricao from t i", {"*", "DESCRICAO"}},
        {"select *\n  from (select x.a, 'it''s' b from x)\n order by b", {"A", "B"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(writtenColumns(QString::fromUtf8(c.text)), c.columns) << c.text;
}

TEST(StatementCatalogueTest, EveryStatementHasATextInEveryDialect)
{
    const db::Catalogue catalogue = shipped();
    for (const db::Dialect dialect : kDialects) {
        const QStringList serverOnly = dialect == db::Dialect::PostgreSQL ? QStringList()
                                                                          : QStringList{kRoleChallenge};
        EXPECT_EQ(catalogue.missing(dialect), serverOnly) << db::dialectName(dialect).toStdString();
    }
    for (const QString& command : kCommands)
        EXPECT_TRUE(catalogue.names().contains(command)) << command.toStdString();
}

TEST(StatementCatalogueTest, EveryDialectBindsTheSameParameters)
{
    const db::Catalogue catalogue = shipped();
    for (const QString& name : catalogue.names()) {
        if (name == kRoleChallenge)
            continue;
        const std::set<QString> oracle = parameterNames(catalogue.text(db::Dialect::Oracle, name));
        const std::set<QString> sqlite = parameterNames(catalogue.text(db::Dialect::SQLite, name));
        const std::set<QString> postgresql = parameterNames(catalogue.text(db::Dialect::PostgreSQL, name));
        if (name == kRole) {
            EXPECT_TRUE(oracle.empty());
            EXPECT_TRUE(sqlite.empty());
            EXPECT_EQ(postgresql, std::set<QString>{QStringLiteral("resposta")});
            continue;
        }
        EXPECT_EQ(sqlite, oracle) << name.toStdString();
        EXPECT_EQ(postgresql, oracle) << name.toStdString();
    }
}

TEST(StatementCatalogueTest, OracleTextsSelectTheColumnsOfTheirSqliteTwins)
{
    const db::Catalogue catalogue = shipped();
    for (const QString& name : queries(catalogue)) {
        const QStringList oracle = writtenColumns(catalogue.text(db::Dialect::Oracle, name));
        EXPECT_FALSE(oracle.isEmpty()) << name.toStdString();
        EXPECT_EQ(writtenColumns(catalogue.text(db::Dialect::SQLite, name)), oracle) << name.toStdString();
    }
}

using testsupport::Backend;

// Each statement whose rows the module reads, opened on a backend and on native SQLite, the
// reference; both databases hold the ERP's tables and nothing else.
class StatementColumnsTest : public ::testing::TestWithParam<Backend>
{
protected:
    static void TearDownTestSuite() { s_databases.clear(); }

    void SetUp() override
    {
        if (GetParam() == Backend::PostgreSQL) {
            VEN118_REQUIRE_POSTGRES();
        }
        connect(m_tested, QStringLiteral("Data_Base"), GetParam());
        connect(m_reference, QStringLiteral("Referencia"), Backend::NativeSqlite);
    }

    static void connect(db::Connection& connection, const QString& name, Backend backend)
    {
        testsupport::ErpDatabase& database = s_databases.of(backend);
        connection.setName(name);
        connection.setDriver(database.driver());
        connection.setParameters(database.parameters());
    }

    // The output names of the statement on the connection, in upper case: the module reads
    // fields by name with letter case ignored.
    QStringList columnsOf(const QString& connection, const QString& name) const
    {
        db::Query query;
        query.setDatabaseName(connection);
        query.setSql(m_catalogue.text(query.dialect(), name));
        if (query.findParam(QStringLiteral("data_inicial"))) {
            ParametrosExpedicao filtros;
            filtros.codigoEmpresa = 1;
            filtros.dataInicial = QDate(2026, 3, 1);
            filtros.dataFinal = QDate(2026, 3, 31);
            filtros.bindTo(query);
        }
        if (query.findParam(QStringLiteral("empresa")))
            query.param(QStringLiteral("empresa")).setFloat(1);
        if (query.findParam(QStringLiteral("1")))
            query.param(QStringLiteral("1")).setText(QStringLiteral("ORA-00001"));
        query.open();
        QStringList columns;
        for (int field = 0; field < query.fieldCount(); ++field)
            columns << query.field(field).name().toUpper();
        return columns;
    }

    static inline testsupport::ErpDatabases s_databases{"ven118_statement_catalogue", ""};
    db::SqliteHook m_hook{[](sqlite3* handle) { erpdb::install(handle); }};
    const db::Catalogue m_catalogue = shipped();
    db::Connection m_tested;
    db::Connection m_reference;
};

TEST_P(StatementColumnsTest, GiveTheColumnsOfTheSqliteTextInItsOrder)
{
    for (const QString& name : queries(m_catalogue)) {
        const QStringList reference = columnsOf(QStringLiteral("Referencia"), name);
        EXPECT_EQ(columnsOf(QStringLiteral("Data_Base"), name), reference) << name.toStdString();
        const QStringList written = writtenColumns(m_catalogue.text(db::Dialect::SQLite, name));
        if (!written.contains(QStringLiteral("*")))
            EXPECT_EQ(reference, written) << name.toStdString();
    }
}

VEN118_ON_EVERY_BACKEND(StatementColumnsTest);

} // namespace
