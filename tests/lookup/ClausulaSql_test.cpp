/*
 * Checks, as plain text and without a database, how lookup statements are built and rewritten.
 * TClausulaSql keeps a statement as a list of lines: Envolve() adds two marker comments, and
 * TrocaCondicao() and TrocaOrdenacao() replace what follows each marker. Predicado() turns an
 * operator and the typed text into a comparison and a value to bind, and LinhaCondicao() writes
 * the WHERE line around the parameter :ValorPesquisa. TOrdenaTexto works on a single text instead,
 * and flips the direction when the same column is chosen again.
 */
#include "lookup/ClausulaSql.h"
#include "lookup/OrdenaTexto.h"

#include <gtest/gtest.h>

// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the global
// namespace, where QString is declared, and not in the unnamed one below.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// The bar between entries shows where one list line ends, which matters because an entry may
// itself contain a line break.
void PrintTo(const QStringList& lines, std::ostream* os)
{
    *os << '[' << lines.join(QStringLiteral("|")).toStdString() << ']';
}

namespace {

using Caixa = TClausulaSql::TCaixa;

// The condition belongs between these two marker lines and the ordering after the second. The
// tests compare them literally, so the exact spelling is part of what is checked.
const QString W = QStringLiteral("/* Clausula WHERE */");
const QString O = QStringLiteral("/* Clausula ORDER BY */");

TEST(ClausulaSqlTest, WrapsTheCallersStatementAsOneLineInBothForms)
{
    // The line break inside the statement must not split it into two entries. As a single entry it
    // keeps the markers at indexes 3 and 4, however long the statement is.
    const QString sql = QStringLiteral("select a,\n b from t");
    EXPECT_EQ(TClausulaSql::Envolve(sql, TClausulaSql::TEnvelope::Pesquisa),
              QStringList({QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(") P"), W, O}));
    EXPECT_EQ(TClausulaSql::Envolve(sql, TClausulaSql::TEnvelope::Relatorio),
              QStringList({QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "), W, O}));
}

TEST(ClausulaSqlTest, LocatesTheLastLineOfEachMarkerAndZeroWhenAbsent)
{
    struct Case
    {
        QStringList lines;
        int where;
        int orderBy;
    };
    const Case cases[] = {
        {{QStringLiteral("a"), W, O}, 1, 2},
        {{QStringLiteral("x ") + W + QStringLiteral(" y"), QStringLiteral("b"), W, O}, 2, 3},
        {{QStringLiteral("a"), QStringLiteral("b")}, 0, 0},
        {{QStringLiteral("/* clausula where */"), O}, 0, 1},
    };
    for (const Case& c : cases) {
        const TClausulaSql::TMarcadores m = TClausulaSql::LocalizaMarcadores(c.lines);
        EXPECT_EQ(m.Where, c.where) << c.lines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(m.OrderBy, c.orderBy) << c.lines.join(QLatin1Char('|')).toStdString();
    }
}

TEST(ClausulaSqlTest, ConditionAndOrderingReplaceTheirRegionsAndSurviveEachOther)
{
    QStringList lines = TClausulaSql::Envolve(QStringLiteral("select 1 as \"A\""),
                                              TClausulaSql::TEnvelope::Pesquisa);
    const QString head[] = {QStringLiteral("SELECT * FROM ("), QStringLiteral("select 1 as \"A\""),
                            QStringLiteral(") P")};

    // The three lines of head have to come through every rewrite below unchanged.
    TClausulaSql::TrocaCondicao(lines, QStringLiteral("WHERE \"A\" = :ValorPesquisa"));
    EXPECT_EQ(lines,
              QStringList({head[0], head[1], head[2], W, QStringLiteral("WHERE \"A\" = :ValorPesquisa"), O}));

    TClausulaSql::TrocaOrdenacao(lines, QStringLiteral("A"));
    EXPECT_EQ(lines,
              QStringList({head[0], head[1], head[2], W, QStringLiteral("WHERE \"A\" = :ValorPesquisa"), O,
                           QStringLiteral("ORDER BY \"A\"")}));

    // A second condition takes the place of the first one and does not pile up after it, and the
    // ordering written in between stays.
    TClausulaSql::TrocaCondicao(lines, QStringLiteral("WHERE \"A\" LIKE :ValorPesquisa"));
    EXPECT_EQ(lines,
              QStringList({head[0], head[1], head[2], W, QStringLiteral("WHERE \"A\" LIKE :ValorPesquisa"), O,
                           QStringLiteral("ORDER BY \"A\"")}));

    // The name is quoted as an identifier, with each inner quote doubled: Razão "Social" ends in
    // three quotes, two for the inner one and one that closes the name.
    TClausulaSql::TrocaOrdenacao(lines, QStringLiteral("Razão \"Social\""));
    EXPECT_EQ(lines,
              QStringList({head[0], head[1], head[2], W, QStringLiteral("WHERE \"A\" LIKE :ValorPesquisa"), O,
                           QStringLiteral("ORDER BY \"Razão \"\"Social\"\"\"")}));
}

TEST(ClausulaSqlTest, ConditionLineForEachCaseChoice)
{
    struct Case
    {
        Caixa caixa;
        const char* line;
    };
    // Only the column is converted in the SQL. The parameter stays bare, so the bound value needs
    // the same change of case beforehand, which is what AplicaCaixa() produces.
    const Case cases[] = {
        {Caixa::Maiusculas, "WHERE Upper(\"Razão Social\") LIKE :ValorPesquisa"},
        {Caixa::Minusculas, "WHERE Lower(\"Razão Social\") LIKE :ValorPesquisa"},
        {Caixa::Identico, "WHERE \"Razão Social\" LIKE :ValorPesquisa"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            TClausulaSql::LinhaCondicao(QStringLiteral("Razão Social"), c.caixa, QStringLiteral("LIKE")),
            QString::fromUtf8(c.line));
    }
    EXPECT_EQ(TClausulaSql::ExpressaoColuna(QStringLiteral("a\"b"), Caixa::Identico),
              QStringLiteral("\"a\"\"b\""));
}

// Where the server converts nothing by itself, a number or a date becomes text only where it
// meets the text as text; a date compared otherwise meets the value read as a date.
TEST(ClausulaSqlTest, ConditionLineConvertsNumbersAndDatesWhereTheServerNeedsIt)
{
    using Tipo = TClausulaSql::TTipo;
    struct Case
    {
        Tipo tipo;
        Caixa caixa;
        const char* comparacao;
        const char* line;
    };
    // LIKE, Upper and Lower need text, so a number is cast even for "=" once a case choice is
    // made, yet stays a number for a plain ">=". For dates, "<" must not compare texts: as text,
    // 01/01/2026 sorts before 15/12/2025 although it is the later day. That is why the value is
    // converted there and not the column.
    const Case cases[] = {
        {Tipo::Numero, Caixa::Identico, "LIKE", "WHERE CAST(\"C\" AS text) LIKE :ValorPesquisa"},
        {Tipo::Numero, Caixa::Maiusculas, "=", "WHERE Upper(CAST(\"C\" AS text)) = :ValorPesquisa"},
        {Tipo::Numero, Caixa::Identico, ">=", "WHERE \"C\" >= :ValorPesquisa"},
        {Tipo::Data, Caixa::Minusculas, "LIKE",
         "WHERE Lower(to_char(\"C\", 'DD/MM/YYYY')) LIKE :ValorPesquisa"},
        {Tipo::Data, Caixa::Identico, "<", "WHERE \"C\" < to_timestamp(:ValorPesquisa, 'DD/MM/YYYY')"},
        {Tipo::Texto, Caixa::Identico, "=", "WHERE \"C\" = :ValorPesquisa"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TClausulaSql::LinhaCondicao(QStringLiteral("C"), c.caixa, QString::fromLatin1(c.comparacao),
                                              c.tipo),
                  QString::fromLatin1(c.line));
    }
}

TEST(ClausulaSqlTest, OnlyLettersAToZChangeCase)
{
    struct Case
    {
        Caixa caixa;
        const char* in;
        const char* out;
    };
    // Accented letters keep their case: in "ação" only the a and the o change, giving "AçãO".
    // SQLite's own upper() and lower() are limited to ASCII letters in the same way, so value and
    // column still agree there.
    const Case cases[] = {
        {Caixa::Maiusculas, "ação d'ouro 1z", "AçãO D'OURO 1Z"},
        {Caixa::Minusculas, "AÇÃO D'OURO 1Z", "aÇÃo d'ouro 1z"},
        {Caixa::Identico, "Ação", "Ação"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TClausulaSql::AplicaCaixa(QString::fromUtf8(c.in), c.caixa), QString::fromUtf8(c.out))
            << c.in;
}

TEST(ClausulaSqlTest, PredicadoTrimsAndAddsWildcardsByOperator)
{
    struct Case
    {
        const char* operador;
        const char* valor;
        const char* comparacao;
        const char* vinculado;
    };
    // Blanks, tabs and line breaks are trimmed from the ends before the wildcards go on, so "
    // abc\t" gives "%abc%" and not "%  abc\t%". Empty text under Contendo becomes "%%", which
    // matches any value but null. Percent signs, underscores and backslashes in the typed text
    // pass through unchanged, and the plain comparisons add no wildcards.
    const Case cases[] = {
        {"Contendo", "  abc\t", "LIKE", "%abc%"},
        {"Iniciado", "abc", "LIKE", "abc%"},
        {"Finalizado", "\nabc ", "LIKE", "%abc"},
        {"Contendo", "", "LIKE", "%%"},
        {"=", " 12 ", "=", "12"},
        {"<", "x", "<", "x"},
        {"<=", "x", "<=", "x"},
        {">", "x", ">", "x"},
        {">=", "x", ">=", "x"},
        {"<>", "o'brien", "<>", "o'brien"},
        {"=", "", "=", ""},
        {"Contendo", "50% _a\\b", "LIKE", "%50% _a\\b%"},
        {"Iniciado", "%", "LIKE", "%%"},
        {"Finalizado", "_", "LIKE", "%_"},
        {"=", "50%_", "=", "50%_"},
    };
    for (const Case& c : cases) {
        const TClausulaSql::TPredicado p = TClausulaSql::Predicado(QString::fromUtf8(c.operador),
                                                                   QString::fromUtf8(c.valor));
        EXPECT_EQ(p.Comparacao, QString::fromUtf8(c.comparacao)) << c.operador << " " << c.valor;
        EXPECT_EQ(p.Valor, QString::fromUtf8(c.vinculado)) << c.operador << " " << c.valor;
    }
}

TEST(ClausulaSqlTest, ActiveFlagLineByCheckBoxes)
{
    // The line opens with AND, so it can only follow a condition that is already there.
    EXPECT_EQ(TClausulaSql::LinhaAtivo(QStringLiteral("ATIVO"), true, false),
              QStringLiteral(" AND ATIVO = 1 "));
    EXPECT_EQ(TClausulaSql::LinhaAtivo(QStringLiteral("ATIVO"), false, true),
              QStringLiteral(" AND ATIVO = 0 "));
    // With both boxes ticked there is nothing to filter, so no line is produced.
    EXPECT_EQ(TClausulaSql::LinhaAtivo(QStringLiteral("ATIVO"), true, true), QString());
}

TEST(OrdenaTextoTest, SplitsAtTheFirstWhereAndOrderByAndTogglesTheDirection)
{
    struct Case
    {
        const char* texto;
        const char* campo;
        const char* novo;
    };
    // Text before the split is kept as it stands, line break included, while the keyword is
    // written again in lower case with a blank of its own. So "t where" becomes "t  where", and
    // WHERE becomes where. An old ordering is dropped: "order by b" gives way to the column A.
    // Choosing A again turns ASC into DESC and back, but changing from A to B starts at ASC.
    const Case cases[] = {
        {"select * from t\n", "A", "select * from t\n order by \"A\" ASC /* ORDER ASC */"},
        {"select * from t where x = 1\n", "A",
         "select * from t  where x = 1 order by \"A\" ASC /* ORDER ASC */"},
        {"select * from t\norder by b\n", "A", "select * from t\n order by \"A\" ASC /* ORDER ASC */"},
        {"select * from t WHERE x = 1 ORDER BY b\n", "A",
         "select * from t  where x = 1 order by \"A\" ASC /* ORDER ASC */"},
        // Each rewrite keeps the blank before "where" and adds its own.
        {"select * from t  where x = 1 order by \"A\" ASC /* ORDER ASC */\n", "A",
         "select * from t   where x = 1 order by \"A\" DESC /* ORDER DESC */"},
        {"select * from t  where x = 1 order by \"A\" DESC /* ORDER DESC */\n", "A",
         "select * from t   where x = 1 order by \"A\" ASC /* ORDER ASC */"},
        {"select * from t order by \"A\" ASC /* ORDER ASC */\n", "B",
         "select * from t  order by \"B\" ASC /* ORDER ASC */"},
        // The ordering text is exactly the quoted name: no ordering is added.
        {"select * from t order by \"A\"\n", "A", "select * from t "},
        // "where" inside a longer name splits the statement there.
        {"select nowhere_x from t\n", "A", "select no where x from t order by \"A\" ASC /* ORDER ASC */"},
        {"select * from t where x = 1\n", "a\"b",
         "select * from t  where x = 1 order by \"a\"\"b\" ASC /* ORDER ASC */"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TOrdenaTexto::Reescreve(QString::fromUtf8(c.texto), QString::fromUtf8(c.campo)),
                  QString::fromUtf8(c.novo))
            << c.texto;
    }
}

} // namespace
