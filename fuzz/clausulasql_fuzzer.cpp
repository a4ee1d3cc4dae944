// The lookup's clause-marker rewriting on any statement, column and typed value: the
// caller's statement stays one untouched line, the condition and ordering regions are
// rewritten in place however often it runs, the column stays inside its quotes, and the
// typed value reaches only the bound text, never the statement, and reaches it as typed (its
// percent signs and underscores stay wildcards).
#include "lookup/ClausulaSql.h"

#include <cstdlib>
#include <iterator>

namespace {

// The inside of a quoted identifier holds no lone double quote.
bool closedQuotes(const QString& quoted)
{
    if (quoted.size() < 2 || !quoted.startsWith(QLatin1Char('"')) || !quoted.endsWith(QLatin1Char('"')))
        return false;
    QString inner = quoted.mid(1, quoted.size() - 2);
    return !inner.replace(QLatin1String("\"\""), QString()).contains(QLatin1Char('"'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList parts =
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(QChar(0x1f));
    if (parts.size() < 4)
        return 0;
    const QString& sql = parts[0];
    const QString& column = parts[1];
    // The operator comes from the dialogs' fixed list, never from typing.
    static const QString operadores[] = {
        QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
        QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
        QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};
    const QString& operador = operadores[size_t(parts[2].size()) % std::size(operadores)];
    const QString& typed = parts[3];
    // Column names come from the grid's fields, never from typing; one holding a marker
    // would be a marker line of its own.
    if (column.contains(TClausulaSql::MarcadorWhere) || column.contains(TClausulaSql::MarcadorOrderBy))
        return 0;
    const auto envelope = sql.size() % 2 ? TClausulaSql::TEnvelope::Relatorio
                                         : TClausulaSql::TEnvelope::Pesquisa;
    QStringList lines = TClausulaSql::Envolve(sql, envelope);
    const int size0 = int(lines.size());
    for (int round = 0; round < 3; ++round) {
        const TClausulaSql::TPredicado predicado = TClausulaSql::Predicado(operador, typed);
        const auto caixa = TClausulaSql::TCaixa(round);
        if (predicado.Comparacao != QLatin1String("LIKE") && predicado.Comparacao != operador)
            std::abort();
        if (!predicado.Valor.contains(TClausulaSql::Apara(typed)))
            std::abort();
        const QString condicao = TClausulaSql::LinhaCondicao(column, caixa, predicado.Comparacao);
        TClausulaSql::TrocaCondicao(lines, condicao);
        TClausulaSql::TrocaOrdenacao(lines, column);
        if (lines.size() != size0 + 2 || lines[1] != sql)
            std::abort();
        if (!closedQuotes(TClausulaSql::Aspas(column)))
            std::abort();
        if (!lines.last().endsWith(TClausulaSql::Aspas(column)))
            std::abort();
        if (lines[3] != TClausulaSql::MarcadorWhere || lines[4] != condicao)
            std::abort();
    }
    return 0;
}
