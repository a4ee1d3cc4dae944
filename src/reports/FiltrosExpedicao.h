#pragma once

#include "reports/ParametrosExpedicao.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>

// The layouts of the report: "Sintético" (index 0 of the window's choice) or "Analítico".
enum class OpcaoVisualizacao { Sintetico = 0, Analitico = 1 };

// One optional filter row as the panel shows it: its check mark, the number in its field
// with the text the field shows for it, and the description beside it.
struct FiltroOpcional
{
    bool ligado = false;
    long double valor = 0;
    QString texto = QStringLiteral("0");
    QString descricao;
};

// Everything a run of the report reads from the filter panel, without the panel: the
// company, the period, the five optional rows and the layout. The window fills it from its
// controls; ven118-pdf from its command line.
struct FiltrosExpedicao
{
    // UTF-8; a constant expression, usable before any dynamic initialisation has run.
    static constexpr const char MensagemPeriodo[] = "Atenção! Data Inicial maior que Data Final!";

    // CODIGO_EMPRESA of the chosen company (null when none) and the text the selector shows.
    QVariant codigoEmpresa;
    QString empresa;
    // Invalid when the field is empty.
    QDate dataInicial;
    QDate dataFinal;
    FiltroOpcional cliente;
    FiltroOpcional romaneio;
    FiltroOpcional notaSaida;
    FiltroOpcional produto;
    // The label number has no description.
    FiltroOpcional etiqueta;
    OpcaoVisualizacao opcao = OpcaoVisualizacao::Sintetico;

    // Both dates given and the end not before the start; equal dates pass.
    bool periodoValido() const;
    // The values the shipping data sets bind: a row that is off binds 0. Throws db::Error
    // (the conversion's text) when no company is chosen.
    ParametrosExpedicao parametros() const;
    // The filter summary of the layout headers, in the order of LayoutConferencia::Filtro:
    // company, period, client, label, load list, invoice, product. The rows are written as
    // their fields stand ("0 - < Todos >" for a row that is off), whatever their marks.
    std::array<QString, 7> cabecalho() const;
};

// A company key or a lookup result as a number; throws db::Error with the conversion's
// text when it is none.
double ParaNumero(const QVariant& valor);
// A code as a numeric field with 0 decimals and no separator shows it.
QString Digitos(long double valor);
