#pragma once

#include <QString>

// The four filter rows that show a description of their code.
enum class CampoFiltro { Cliente, Romaneio, NotaSaida, Produto };

// Where a filter row's description comes from, and what it reads when the row selects all.
struct DescricaoFiltro
{
    QString tabela;
    QString coluna;
    QString chave;
    QString todos;

    static const DescricaoFiltro& de(CampoFiltro campo);
    // The description of a code: the all-values text for 0, else the row's column as text
    // (a date in the session's short date format, with the time of day when it has one),
    // empty when no row has that key. Database errors reach the caller.
    static QString busca(CampoFiltro campo, long double valor);
};
