/*
 * Builds and edits the lookup dialogs' SQL as a list of lines, in which two marker lines show
 * where a condition and an ordering belong. Envolve turns the caller's statement into a sub-select
 * followed by both markers, and TrocaCondicao and TrocaOrdenacao replace what stands behind their
 * own marker. AplicaCondicao is the whole path of a search: text to predicate, column type to
 * WHERE line, then statement and value back into the query. The typed text travels as a parameter,
 * not as part of the SQL.
 */
#include "lookup/ClausulaSql.h"

#include "platform/db/dialect.h"
#include "platform/db/query.h"

// Because the statement becomes a sub-select, later conditions and orderings address its result
// columns, aliases and computed ones included.
QStringList TClausulaSql::Envolve(const QString& sql, TEnvelope envelope)
{
    if (envelope == TEnvelope::Relatorio)
        return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "), MarcadorWhere,
                MarcadorOrderBy};
    // A server (PostgreSQL) takes a sub-select only with a name.
    return {QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(") P"), MarcadorWhere, MarcadorOrderBy};
}

TClausulaSql::TMarcadores TClausulaSql::LocalizaMarcadores(const QStringList& linhas)
{
    TMarcadores marcadores;
    // Runs to the end without a break, so the last occurrence wins: the markers Envolve put after
    // the caller's text, even if that text contains one.
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas[i].contains(MarcadorWhere))
            marcadores.Where = i;
        if (linhas[i].contains(MarcadorOrderBy))
            marcadores.OrderBy = i;
    }
    return marcadores;
}

void TClausulaSql::TrocaCondicao(QStringList& linhas, const QString& linhaCondicao)
{
    const TMarcadores marcadores = LocalizaMarcadores(linhas);
    if (marcadores.OrderBy > marcadores.Where)
        linhas.remove(marcadores.Where, marcadores.OrderBy - marcadores.Where);
    linhas.insert(marcadores.Where, MarcadorWhere);
    linhas.insert(marcadores.Where + 1, linhaCondicao);
}

void TClausulaSql::TrocaOrdenacao(QStringList& linhas, const QString& coluna)
{
    const int ordem = LocalizaMarcadores(linhas).OrderBy;
    // Cuts everything from the ordering marker to the end; the condition stands before it and
    // survives.
    linhas.remove(ordem, linhas.size() - ordem);
    linhas.append(MarcadorOrderBy);
    linhas.append(LinhaOrdenacao(coluna));
}

QString TClausulaSql::LinhaOrdenacao(const QString& coluna)
{
    return QStringLiteral("ORDER BY ") + Aspas(coluna);
}

QString TClausulaSql::LinhaAtivo(const QString& campoAtivo, bool ativos, bool inativos)
{
    if (ativos && !inativos)
        return QStringLiteral(" AND ") + campoAtivo + QStringLiteral(" = 1 ");
    if (inativos && !ativos)
        return QStringLiteral(" AND ") + campoAtivo + QStringLiteral(" = 0 ");
    // Both states wanted, or neither, means no restriction.
    return QString();
}

namespace {

// A column's expression wrapped in Upper or Lower as the case choice asks.
QString EmCaixa(const QString& expressao, TClausulaSql::TCaixa caixa)
{
    switch (caixa) {
    case TClausulaSql::TCaixa::Maiusculas:
        return QStringLiteral("Upper(") + expressao + QLatin1Char(')');
    case TClausulaSql::TCaixa::Minusculas:
        return QStringLiteral("Lower(") + expressao + QLatin1Char(')');
    case TClausulaSql::TCaixa::Identico:
        break;
    }
    return expressao;
}

} // namespace

QString TClausulaSql::LinhaCondicao(const QString& coluna, TCaixa caixa, const QString& comparacao,
                                    TTipo tipo)
{
    const bool like = comparacao == QLatin1String("LIKE");
    QString expressao = Aspas(coluna);
    QString valor = QLatin1Char(':') + ParametroValor;
    // LIKE, Upper and Lower work on text, so numbers and dates are converted first. A numeric
    // CODIGO searched with "Iniciado" and no case change gives WHERE CAST("CODIGO" AS text) LIKE
    // and the parameter.
    if (like || caixa != TCaixa::Identico) {
        if (tipo == TTipo::Numero)
            expressao = QStringLiteral("CAST(%1 AS text)").arg(expressao);
        else if (tipo == TTipo::Data)
            expressao = QStringLiteral("to_char(%1, '%2')").arg(expressao, MascaraData);
    } else if (tipo == TTipo::Data) {
        // In a direct comparison the value is converted instead of the column, so "<" and ">"
        // compare dates, not their text.
        valor = QStringLiteral("to_timestamp(%1, '%2')").arg(valor, MascaraData);
    }
    // One arg() call with three values replaces them in a single pass; chained calls would also
    // replace a %2 inside a column name.
    return QStringLiteral("WHERE %1 %2 %3").arg(EmCaixa(expressao, caixa), comparacao, valor);
}

QString TClausulaSql::ExpressaoColuna(const QString& coluna, TCaixa caixa)
{
    return EmCaixa(Aspas(coluna), caixa);
}

TClausulaSql::TTipo TClausulaSql::TipoColuna(const db::Query& query, const QString& coluna)
{
    // Texto also stands for "write no conversion": the dialect converts by itself, or there is no
    // open result to ask for a type.
    if (db::convertsImplicitly(query.dialect()) || !query.isActive())
        return TTipo::Texto;
    const int indice = query.fieldIndex(coluna);
    if (indice < 0)
        return TTipo::Texto;
    const db::DataType tipo = query.field(indice).dataType();
    if (db::isNumeric(tipo))
        return TTipo::Numero;
    return tipo == db::DataType::DateTime ? TTipo::Data : TTipo::Texto;
}

QString TClausulaSql::AplicaCaixa(const QString& texto, TCaixa caixa)
{
    if (caixa == TCaixa::Identico)
        return texto;
    const char16_t de = caixa == TCaixa::Maiusculas ? u'a' : u'A';
    const char16_t para = caixa == TCaixa::Maiusculas ? u'A' : u'a';
    QString resultado = texto;
    for (QChar& c : resultado) {
        // Shifts the 26 unaccented letters and leaves other characters alone: 'c' is 99 - 97 + 65
        // = 67, 'C'.
        if (c.unicode() >= de && c.unicode() <= de + 25)
            c = QChar(char16_t(c.unicode() - de + para));
    }
    return resultado;
}

TClausulaSql::TPredicado TClausulaSql::Predicado(const QString& operador, const QString& valor)
{
    // The text " ana " gives "%ana%" for "Contendo", "ana%" for "Iniciado" and "%ana" for
    // "Finalizado". Empty text leaves only wildcards, which match any value except null. Other
    // operators pass through as the comparison itself.
    const QString aparado = Apara(valor);
    const QString like = QStringLiteral("LIKE");
    const QString porcento = QStringLiteral("%");
    if (operador == QStringLiteral("Contendo"))
        return {like, porcento + aparado + porcento};
    if (operador == QStringLiteral("Iniciado"))
        return {like, aparado + porcento};
    if (operador == QStringLiteral("Finalizado"))
        return {like, porcento + aparado};
    return {operador, aparado};
}

QString TClausulaSql::Apara(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    // Drops spaces and the control characters below them, such as tabs; text made of nothing else
    // ends up empty.
    while (inicio < fim && texto[inicio].unicode() <= u' ')
        ++inicio;
    while (fim > inicio && texto[fim - 1].unicode() <= u' ')
        --fim;
    return texto.mid(inicio, fim - inicio);
}

QString TClausulaSql::Aspas(const QString& identificador)
{
    QString dobrado = identificador;
    // A quote inside a name is doubled, so A"B becomes "A""B" and cannot end the identifier early.
    dobrado.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + dobrado + QLatin1Char('"');
}

void TClausulaSql::AplicaCondicao(db::Query& query, const QString& coluna, const QString& operador,
                                  TCaixa caixa, const QString& texto)
{
    const TPredicado predicado = Predicado(operador, AplicaCaixa(texto, caixa));
    // Asked before setSql, while the result of the previous run may still be open to give the
    // type.
    const TTipo tipo = TipoColuna(query, coluna);
    QStringList linhas = query.sql();
    TrocaCondicao(linhas, LinhaCondicao(coluna, caixa, predicado.Comparacao, tipo));
    query.setSql(linhas);
    // Set after setSql, once the statement contains the parameter.
    query.param(ParametroValor).setText(predicado.Valor);
}
