#pragma once

#include <QString>

// The title-click rewriting of the first-generation lookup: the statement's own text is
// split at its first "where" and first "order by" and put together again with an
// ordering on the clicked column, ascending and descending in turn.
class TOrdenaTexto
{
public:
    static constexpr QLatin1String Ascendente{" ASC /* ORDER ASC */"};
    static constexpr QLatin1String Descendente{" DESC /* ORDER DESC */"};

    // texto: the statement with a line break after its last line; campo: the field name
    // of the clicked column. Gives the new statement as one line.
    static QString Reescreve(const QString& texto, const QString& campo);

private:
    // Characters [inicio, fim) of texto; empty when the range is empty or reversed.
    static QString Trecho(const QString& texto, qsizetype inicio, qsizetype fim);
};
