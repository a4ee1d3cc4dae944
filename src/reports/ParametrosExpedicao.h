#pragma once

#include <QDate>
#include <QString>

namespace db {
class Query;
}

// The eight filter values of the shipping data sets Q_Analitico and Q_Sintetico. A filter
// that is off holds 0 ("0" for the two texts), which the statements read as any value.
struct ParametrosExpedicao
{
    double codigoEmpresa = 0;
    QDate dataInicial;
    QDate dataFinal;
    double codigoCliente = 0;
    double sequencialRomaneio = 0;
    double notaSaida = 0;
    // Digits of the product code and of the box label, bound as texts.
    QString codigoProduto = QStringLiteral("0");
    QString numeroCaixa = QStringLiteral("0");

    // Binds every value by name with its type (numbers as floating numbers, dates without
    // time of day, texts); the value stands at every occurrence of its name. Throws
    // db::Error when the statement lacks one of the names.
    void bindTo(db::Query& query) const;
};
