#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Query;
}

// The clause-marker convention of lookup statements: the caller's statement wrapped
// between fixed lines, with two comment lines marking where the dialog writes its one
// condition line and its one ordering line. Works on the statement's list of lines.
class TClausulaSql
{
public:
    // Constant expressions: the lookups are built while the library loads.
    static constexpr QLatin1String MarcadorWhere{"/* Clausula WHERE */"};
    static constexpr QLatin1String MarcadorOrderBy{"/* Clausula ORDER BY */"};
    // Name of the bind parameter that carries the search value.
    static constexpr QLatin1String ParametroValor{"ValorPesquisa"};

    // The two wrapper forms: the lookup dialogs' and the multi-select lookup's.
    enum class TEnvelope { Pesquisa, Relatorio };
    // Letter case applied to the column and the search value.
    enum class TCaixa { Maiusculas, Minusculas, Identico };
    // What a column holds, where the server converts nothing by itself (PostgreSQL): a
    // number or a date meets the searched text as the firm's database converts it. Texto
    // everywhere else, where the text needs no conversion.
    enum class TTipo { Texto, Numero, Data };
    // The firm's date format, in which its database turns dates into text and back.
    static constexpr QLatin1String MascaraData{"DD/MM/YYYY"};

    // Line indexes of the last line holding each marker; 0 when it holds none.
    struct TMarcadores
    {
        int Where = 0;
        int OrderBy = 0;
    };

    // What Predicado gives: the comparison and the text bound to it.
    struct TPredicado
    {
        QString Comparacao;
        QString Valor;
    };

    // Opening line, the caller's statement as one line, closing line, then both markers.
    static QStringList Envolve(const QString& sql, TEnvelope envelope);
    static TMarcadores LocalizaMarcadores(const QStringList& linhas);

    // Replaces the condition region by its marker and linhaCondicao; the ordering region
    // stays as it was.
    static void TrocaCondicao(QStringList& linhas, const QString& linhaCondicao);
    // Replaces the ordering region by its marker and an ascending order on coluna.
    static void TrocaOrdenacao(QStringList& linhas, const QString& coluna);
    // "ORDER BY" and the quoted name.
    static QString LinhaOrdenacao(const QString& coluna);
    // The line that restricts rows to active, inactive or all of them; it follows the
    // ordering marker, a comment, so it continues the condition.
    static QString LinhaAtivo(const QString& campoAtivo, bool ativos, bool inativos);

    // The condition line on coluna, with the value as the bind parameter. A number or a date of tipo becomes
    // text for a LIKE or a case choice; a date compared otherwise meets the value read as a date.
    static QString LinhaCondicao(const QString& coluna, TCaixa caixa, const QString& comparacao,
                                 TTipo tipo = TTipo::Texto);
    // Wraps coluna in Upper or Lower as the case choice asks.
    static QString ExpressaoColuna(const QString& coluna, TCaixa caixa);
    // The conversion coluna of query's last result needs on its connection's dialect;
    // Texto when the query holds no such column.
    static TTipo TipoColuna(const db::Query& query, const QString& coluna);
    // Only the letters a to z (or A to Z) change case; accented letters stay as typed.
    static QString AplicaCaixa(const QString& texto, TCaixa caixa);
    // The comparison for an operator of the lists and the trimmed value with its wildcards;
    // a percent sign or underscore the user typed stays a wildcard, as in the ERP's other lookups.
    static TPredicado Predicado(const QString& operador, const QString& valor);
    // Removes leading and trailing blanks and control characters.
    static QString Apara(const QString& texto);
    // An identifier between double quotes, inner double quotes doubled.
    static QString Aspas(const QString& identificador);

    // Writes the condition on coluna into query's statement and binds texto to it.
    static void AplicaCondicao(db::Query& query, const QString& coluna, const QString& operador, TCaixa caixa,
                               const QString& texto);
};
