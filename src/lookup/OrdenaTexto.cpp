/*
 * Rebuilds a statement with an ordering on one column, using plain text search and no SQL parsing.
 * The direction is kept nowhere but in the statement: the comment after ASC, written by one call,
 * tells the next call to turn to DESC.
 */
#include "lookup/OrdenaTexto.h"

#include "lookup/ClausulaSql.h"

QString TOrdenaTexto::Trecho(const QString& texto, qsizetype inicio, qsizetype fim)
{
    // Clamping lets callers pass a start beyond the end, as when a keyword closes the text.
    inicio = qBound<qsizetype>(0, inicio, texto.size());
    fim = qBound<qsizetype>(0, fim, texto.size());
    return fim > inicio ? texto.mid(inicio, fim - inicio) : QString();
}

QString TOrdenaTexto::Reescreve(const QString& texto, const QString& campo)
{
    // Changing only the letters a to z keeps the length, so positions found here are valid in
    // texto too.
    const QString minusculo = TClausulaSql::AplicaCaixa(texto, TClausulaSql::TCaixa::Minusculas);
    const qsizetype where = minusculo.indexOf(QLatin1String("where"));
    const qsizetype order = minusculo.indexOf(QLatin1String("order by"));
    // Everything up to the final line break; the character after each keyword is its
    // separating blank or line break.
    const qsizetype fim = texto.endsWith(QLatin1Char('\n')) ? texto.size() - 1 : texto.size();
    // Five letters plus the separator: in "select * from T where A = 1" the keyword is at 16 and
    // the condition starts at 22. For a missing keyword the sum is meaningless, and the branches
    // below do not use it.
    const qsizetype inicioCondicao = where + 6;
    const qsizetype inicioOrdem = order + 9;

    QString cabeca = texto;
    QString condicao;
    QString ordem;
    if (where >= 0 && order < 0) {
        condicao = Trecho(texto, inicioCondicao, fim);
        cabeca = Trecho(texto, 0, where);
    } else if (where < 0 && order >= 0) {
        ordem = Trecho(texto, inicioOrdem, fim);
        cabeca = Trecho(texto, 0, order);
    } else if (where >= 0 && order >= 0) {
        condicao = Trecho(texto, inicioCondicao, order);
        ordem = Trecho(texto, inicioOrdem, fim);
        cabeca = Trecho(texto, 0, where);
    }

    QString novo = cabeca;
    const QString condicaoAparada = TClausulaSql::Apara(condicao);
    if (!condicaoAparada.isEmpty())
        novo = cabeca + QStringLiteral(" where ") + condicaoAparada;

    const QString coluna = TClausulaSql::Aspas(campo);
    // The match is exact, so only an ordering in this function's own spelling flips to descending.
    // An ordering that is descending, on another column or typed differently gives ascending.
    const QLatin1String direcao = texto.contains(QStringLiteral(" order by ") + coluna + Ascendente)
                                      ? Descendente
                                      : Ascendente;
    if (ordem != coluna)
        novo += QStringLiteral(" order by ") + coluna + direcao;
    return novo;
}
