/*
 * Builds the two forms of the report's select as strings. Both join their own select list to the
 * same from and where text, so they cover the same boxes: the analytic form lists them one by one,
 * the synthetic form adds them up by group. Callers bind eight parameters, all of them in the
 * shared part.
 */
#pragma once

#include <string>

// The report's shipping statements in their SQLite form, as the development database runs
// them; the test and the benchmark of the ERP database share them.
namespace erpdb::bench {

// In each optional filter decode turns 0 into the column itself: client 0 compares codigo_cliente
// with itself and keeps every row where it is not null, while client 57 keeps only 57. The left
// join keeps boxes that have no tracked origin. The text starts with a space so that it can follow
// a select list directly.
inline constexpr const char* kReportFrom =
    " from norva_pcp.lote_entrada l"
    " join norva_ven.produto pr on l.sequencial_produto = pr.sequencial_produto"
    " join norva_ven.item_pedido_lote ipl on l.id_item_pedido_lote = ipl.id_item_pedido_lote"
    " join norva_ven.item_pedido ip on ipl.sequencial_item_pedido = ip.sequencial_item_pedido"
    " join norva_ven.pedido p on ip.sequencial_pedido = p.sequencial_pedido"
    " join norva_mat.nota_saida ns on p.sequencial_pedido = ns.sequencial_pedido"
    " join norva_fin.cliente c on c.codigo_cliente = ns.codigo_cliente"
    " left join norva_pcp.recepcao_item_rastreado rir on l.id_rastreio_origem = rir.id_recepcao_item_rastreado"
    " where p.codigo_empresa = :codigo_empresa"
    " and ns.data_emissao between :data_inicial and :data_final"
    " and ns.codigo_cliente = decode(:codigo_cliente, 0, ns.codigo_cliente, :codigo_cliente)"
    " and ns.sequencial_romaneio = decode(:sequencial_romaneio, 0, ns.sequencial_romaneio, :sequencial_romaneio)"
    " and ns.nota_saida = decode(:nota_saida, 0, ns.nota_saida, :nota_saida)"
    " and pr.codigo_produto = decode(:codigo_produto, 0, pr.codigo_produto, :codigo_produto)"
    " and l.numero_caixa = decode(:numero_caixa, 0, l.numero_caixa, :numero_caixa)";

// A box of 12 pieces counts as 12 volumes when the product's apuracao_quantidade_expedida is 1,
// otherwise as 1. to_number sorts product codes by value, so 9 comes before 10.
inline std::string analyticSql()
{
    return std::string(
               "select p.sequencial_romaneio, ns.data_emissao, ns.nota_saida, ns.serie, c.codigo_cliente,"
               " c.razao_social, pr.codigo_produto, pr.descricao descricao_produto, l.id_rastreio_origem,"
               " rir.lote, pr.codigo_anvisa, l.id_pallet, l.data_validade,"
               " case when pr.apuracao_quantidade_expedida = 1 then l.quantidade else 1 end volumes,"
               " l.quantidade pecas, l.numero_caixa, l.peso + l.tara_total peso_bruto, l.peso, user() usuario")
           + kReportFrom
           + " order by p.sequencial_romaneio, ns.nota_saida, to_number(pr.codigo_produto),"
             " l.id_rastreio_origem nulls last, l.numero_caixa nulls last";
}

// Three boxes of 12 in one group give 36 pieces and either 36 or 3 volumes. A plain column added
// to the select list must also go into the group by. There is no numero_caixa here, so the weights
// stand one position earlier than in analyticSql.
inline std::string syntheticSql()
{
    return std::string(
               "select p.sequencial_romaneio, ns.data_emissao, ns.nota_saida, ns.serie, c.codigo_cliente,"
               " c.razao_social, pr.codigo_produto, pr.descricao descricao_produto, l.id_rastreio_origem,"
               " rir.lote, pr.codigo_anvisa, l.id_pallet, l.data_validade,"
               " sum(case when pr.apuracao_quantidade_expedida = 1 then l.quantidade else 1 end) volumes,"
               " sum(l.quantidade) pecas, sum(l.peso + l.tara_total) peso_bruto, sum(l.peso) peso, user() usuario")
           + kReportFrom
           + " group by p.sequencial_romaneio, ns.data_emissao, ns.nota_saida, ns.serie, c.codigo_cliente,"
             " c.razao_social, pr.codigo_produto, pr.descricao, l.id_rastreio_origem, rir.lote,"
             " pr.codigo_anvisa, l.id_pallet, l.data_validade"
             " order by p.sequencial_romaneio, ns.nota_saida, to_number(pr.codigo_produto),"
             " l.id_rastreio_origem nulls last";
}

} // namespace erpdb::bench
