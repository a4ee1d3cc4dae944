/*
 * Hands the eight filter values to a query as typed parameters. Filters that are off are bound
 * too, so each call replaces all the values a reused query held from before.
 */
#include "reports/ParametrosExpedicao.h"

#include "platform/db/query.h"

void ParametrosExpedicao::bindTo(db::Query& query) const
{
    query.param(QStringLiteral("codigo_empresa")).setFloat(codigoEmpresa);
    query.param(QStringLiteral("data_inicial")).setDate(dataInicial);
    query.param(QStringLiteral("data_final")).setDate(dataFinal);
    query.param(QStringLiteral("codigo_cliente")).setFloat(codigoCliente);
    query.param(QStringLiteral("sequencial_romaneio")).setFloat(sequencialRomaneio);
    query.param(QStringLiteral("nota_saida")).setFloat(notaSaida);
    query.param(QStringLiteral("codigo_produto")).setText(codigoProduto);
    query.param(QStringLiteral("numero_caixa")).setText(numeroCaixa);
}
