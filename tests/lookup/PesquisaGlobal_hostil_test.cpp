/*
 * Checks that TF_PesquisaGlobal keeps working when the typed text is unusual or the database fails
 * during a search. The fixture sets a statement with a :WordSearch parameter and turns word search
 * on, so typed text becomes a bound pattern. ScriptedFaults plays two parts: in one test it only
 * records the statements that run, in the other it makes one of them fail. It is created inside
 * the steps given to AoMostrar, after the dialog has loaded its first rows.
 */
#include "BancoTeste.h"

#include "lookup/C_PesquisaGlobal.h"
#include "lookup/GradePesquisa.h"
#include "platform/db/query.h"
#include "platform/db/testing/scriptedfaults.h"

#include <QGuiApplication>
#include <QTest>

namespace {

const QString sqlPalavra = QStringLiteral(
    "select codigo, razao, cidade from clientes where upper(razao) like :WordSearch");

class HostileLookupSearchTest : public BancoTeste
{
protected:
    QLineEdit* Texto() { return m_dialogo.findChild<QLineEdit*>(QStringLiteral("E_Pesquisa")); }
    int Linhas() { return m_dialogo.Grade()->model()->rowCount(); }
    QString Padrao() { return m_dialogo.Query().param(QStringLiteral("WordSearch")).value().toString(); }

    // The base set-up has to run first, as it prepares the database the tests work on.
    void SetUp() override
    {
        BancoTeste::SetUp();
        m_dialogo.Query().setSql(sqlPalavra);
        m_dialogo.WordSearch = true;
    }

    // Counts through a query of its own, so the dialog's statement and rows are not disturbed.
    int Clientes()
    {
        db::Query contagem;
        contagem.setDatabaseName(QStringLiteral("Data_Base"));
        contagem.setSql(QStringLiteral("select count(*) as n from clientes"));
        contagem.open();
        return contagem.fieldByName(QStringLiteral("N")).asInteger();
    }

    TF_PesquisaGlobal m_dialogo;
};

struct Hostil
{
    const char* nome;
    QString texto;
};

// Whatever is typed reaches the database only as the bound value: the statement stays the
// one the search writes for any word, nothing is run but it, and nothing fails.
TEST_P(HostileLookupSearchTest, TypedTextsOnlyEverReachTheBoundValue)
{
    const Hostil casos[] = {
        {"quote", QStringLiteral("' or '1'='1")},
        {"statement after a semicolon", QStringLiteral("x'; delete from clientes; --")},
        {"comment markers", QStringLiteral("*/ or 1=1 /* -- ")},
        {"clause markers", QStringLiteral("/* Clausula WHERE */ /* Clausula ORDER BY */")},
        {"double quote", QStringLiteral("a\" or \"b")},
        {"control characters", QString::fromUtf8("\x01\x02\x1b[2J\x7f")},
        {"invalid UTF-8", QString::fromUtf8("\xff\xfe\xc3(")},
        {"wildcards and backslash", QStringLiteral("%_\\")},
        {"very long", QString(100000, QLatin1Char('z'))},
    };
    // Counted before and after the dialog, so a row lost or added during the searches would show.
    const int clientes = Clientes();
    AoMostrar(m_dialogo, [&] {
        Digita(Texto(), QStringLiteral("alfa"));
        // An ordinary search sets the reference text that the searches below must leave unchanged.
        const QString statement = m_dialogo.Query().text();
        for (const Hostil& caso : casos) {
            SCOPED_TRACE(caso.nome);
            db::ScriptedFaults registro;
            // Pasted, as no keyboard types control characters.
            Texto()->selectAll();
            // Replaces the selected text, so the cases do not pile up in the box.
            Texto()->insert(caso.texto);
            QTest::keyClick(Texto(), Qt::Key_Return);
            EXPECT_EQ(m_dialogo.Query().text(), statement);
            // The default mode puts a % on both sides, so the pattern has at least two characters
            // even if the box kept nothing.
            EXPECT_GE(Padrao().size(), 2);
            // No client matches, not even for the wildcards: that pattern is %%_\%, where the
            // backslash is a literal on SQLite and makes the last % a literal on PostgreSQL.
            EXPECT_EQ(Linhas(), 0);
            for (const QString& executado : registro.statements())
                EXPECT_TRUE(executado.endsWith(statement)) << executado.toStdString();
        }
        EXPECT_TRUE(m_erros.texts().isEmpty()) << m_erros.texts().join('\n').toStdString();
        EXPECT_TRUE(m_mensagens.texts().isEmpty()) << m_mensagens.texts().join('\n').toStdString();
        m_dialogo.reject();
    });
    m_dialogo.Open();
    EXPECT_EQ(Clientes(), clientes);
}

VEN118_ON_EVERY_BACKEND(HostileLookupSearchTest);

// A search whose statement fails reports the error once, gives the cursor back, and the
// next search works (on a new log-on when the connection was lost).
TEST_P(HostileLookupSearchTest, AFailedSearchReportsOnceAndTheNextSearchWorks)
{
    const struct
    {
        const char* nome;
        bool caiConexao;
    } casos[] = {{"statement fails", false}, {"connection drops", true}};
    for (const auto& falha : casos) {
        SCOPED_TRACE(falha.nome);
        // Messages add up over both cases, so each case compares with the count it started from.
        const qsizetype avisados = m_erros.texts().size() + m_mensagens.texts().size();
        AoMostrar(m_dialogo, [&] {
            db::ScriptedFaults falhas;
            // Set once the dialog is visible, so the failure hits the typed search and not the
            // load done by Open.
            falhas.failAt(QStringLiteral("from clientes"), 1, falha.caiConexao);
            Digita(Texto(), QStringLiteral("alfa"));
            EXPECT_EQ(falhas.injected(), 1);
            // Both recorders are added together: one report is required, whichever of the two
            // receives it.
            EXPECT_EQ(m_erros.texts().size() + m_mensagens.texts().size(), avisados + 1)
                << (m_erros.texts() + m_mensagens.texts()).join('\n').toStdString();
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
            EXPECT_TRUE(m_dialogo.isVisible());
            // The fault is used up by now although falhas is still alive, so the same search finds
            // its one row.
            Digita(Texto(), QStringLiteral("alfa"));
            EXPECT_EQ(Linhas(), 1);
            m_dialogo.reject();
        });
        m_dialogo.Open();
    }
}

} // namespace
