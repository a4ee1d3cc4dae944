#include "BancoTeste.h"

#include "lookup/ClausulaSql.h"
#include "platform/db/query.h"

namespace {

using Caixa = TClausulaSql::TCaixa;

struct Busca
{
    const char* coluna;
    const char* operador;
    Caixa caixa;
    const char* texto;
    int linhas;
};

class ClausulaSqlBancoTest : public BancoTeste
{
protected:
    // Rows of the lookup statement once the search's condition is written into it.
    int Linhas(const char* coluna, const char* operador, Caixa caixa, const char* texto)
    {
        m_query.setSql(TClausulaSql::Envolve(
            QStringLiteral(
                "select codigo as \"Código\", razao as \"Razão Social\", desde as \"Desde\" from clientes"),
            TClausulaSql::TEnvelope::Pesquisa));
        m_query.open();
        TClausulaSql::AplicaCondicao(m_query, QString::fromUtf8(coluna), QString::fromLatin1(operador), caixa,
                                     QString::fromLatin1(texto));
        m_query.open();
        return m_query.recordCount();
    }

    // Each search finds its count of rows.
    template <std::size_t N>
    void Confere(const Busca (&casos)[N])
    {
        for (const Busca& caso : casos) {
            SCOPED_TRACE(std::string(caso.operador) + " " + caso.texto);
            EXPECT_EQ(Linhas(caso.coluna, caso.operador, caso.caixa, caso.texto), caso.linhas)
                << m_query.text().toStdString();
        }
    }

    bool Servidor() const { return GetParam() == testsupport::Backend::PostgreSQL; }

    db::Query m_query;
};

// A number is searched as the firm's database converts it: a LIKE or a case choice on its
// text, a comparison on the number the text stands for.
TEST_P(ClausulaSqlBancoTest, NumbersAreSearchedAsTextOrAsNumbers)
{
    m_query.setDatabaseName(QStringLiteral("Data_Base"));
    const Busca casos[] = {
        {"Código", "Iniciado", Caixa::Identico, "2", 1},
        {"Código", "Contendo", Caixa::Maiusculas, "5", 1},
        {"Código", "Finalizado", Caixa::Minusculas, "1", 1},
        {"Código", "=", Caixa::Identico, "3", 1},
        {"Código", ">", Caixa::Identico, "3", 2},
        {"Código", "<>", Caixa::Identico, "3", 4},
        {"Código", "<=", Caixa::Maiusculas, "2", 2},
    };
    Confere(casos);
}

// On a server a date is searched as the firm's database converts it, in its date format: a
// LIKE or a case choice on its text, a comparison on the date the text stands for. SQLite
// keeps dates as ISO texts and compares them as they are.
TEST_P(ClausulaSqlBancoTest, DatesAreSearchedInTheFirmsDateFormatOnAServer)
{
    m_query.setDatabaseName(QStringLiteral("Data_Base"));
    if (!Servidor()) {
        EXPECT_EQ(Linhas("Desde", "Iniciado", Caixa::Identico, "2026-12"), 2);
        EXPECT_FALSE(m_query.text().contains(QStringLiteral("to_char")));
        return;
    }
    const Busca casos[] = {
        {"Desde", "Iniciado", Caixa::Identico, "15/12", 2},
        {"Desde", "Finalizado", Caixa::Maiusculas, "/2026", 3},
        {"Desde", "Contendo", Caixa::Minusculas, "/01/", 1},
        {"Desde", "=", Caixa::Identico, "15/12/2026", 1},
        {"Desde", ">=", Caixa::Identico, "15/12/2026", 2},
        {"Desde", "<", Caixa::Identico, "01/01/2026", 1},
    };
    Confere(casos);
}

// A percent sign or underscore the user types is a wildcard, as in the ERP's other lookups;
// a quote in the same text stays part of the bound value.
TEST_P(ClausulaSqlBancoTest, TypedPercentAndUnderscoreAreWildcards)
{
    m_query.setDatabaseName(QStringLiteral("Data_Base"));
    const Busca casos[] = {
        {"Razão Social", "Contendo", Caixa::Identico, "%", 5},
        {"Razão Social", "Iniciado", Caixa::Identico, "%", 5},
        {"Razão Social", "Finalizado", Caixa::Identico, "_", 5},
        {"Razão Social", "Iniciado", Caixa::Identico, "_A", 1},
        {"Razão Social", "Iniciado", Caixa::Identico, "ALFA_LTDA", 1},
        {"Razão Social", "Contendo", Caixa::Maiusculas, "d'%ali", 1},
        {"Razão Social", "Contendo", Caixa::Identico, "ME%ME", 0},
        {"Razão Social", "=", Caixa::Identico, "%", 0},
    };
    Confere(casos);
}

VEN118_ON_EVERY_BACKEND(ClausulaSqlBancoTest);

} // namespace
