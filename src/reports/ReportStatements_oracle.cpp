// The report's statements as the firm's database runs them.
#include "reports/ReportStatements.h"

#include "platform/db/catalogue.h"

#include <initializer_list>

namespace {

// The inner select builds the shown name, so the outer order by sorts on the composed text, and
// thus by code first. The mask '09' keeps a blank for the sign: code 5 gives "( 05) " before the
// name. nome_empresa keeps the plain name.
const char* const kEmpresa =
    "select *\n"
    "  from (select empresa.codigo_empresa,\n"
    "               '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social,\n"
    "               uf,\n"
    "               cidade ||' - ' ||uf cidade,\n"
    "               razao_social nome_empresa\n"
    "          from norva_fis.empresa\n"
    "         where norva.permissao_empresa(empresa.codigo_empresa) = 1)\n"
    " order by razao_social";

// The first thirteen columns, as both shipping statements select them.
const char* const kCommonColumns = "select p.sequencial_romaneio,\n"
                                   "       ns.data_emissao,\n"
                                   "       ns.nota_saida,\n"
                                   "       ns.serie,\n"
                                   "       c.codigo_cliente,\n"
                                   "       c.razao_social,\n"
                                   "       pr.codigo_produto,\n"
                                   "       pr.descricao descricao_produto,\n"
                                   "       l.id_rastreio_origem,\n"
                                   "       rir.lote,\n"
                                   "       pr.codigo_anvisa,\n"
                                   "       l.id_pallet,\n"
                                   "       l.data_validade,\n";

// Each decode turns a filter of 0 into a comparison of the column with itself, which holds for any
// non-null value; nota_saida 1234 keeps that invoice only. The (+) keeps boxes without a reception
// record, with lote then null. Both ends of the period are included.
const char* const kFromWhere =
    "  from norva_pcp.lote_entrada l,\n"
    "       norva_ven.produto pr,\n"
    "       norva_ven.item_pedido_lote ipl,\n"
    "       norva_ven.item_pedido ip,\n"
    "       norva_ven.pedido p,\n"
    "       norva_mat.nota_saida ns,\n"
    "       norva_fin.cliente c,\n"
    "       norva_pcp.recepcao_item_rastreado rir\n"
    " where l.sequencial_produto = pr.sequencial_produto\n"
    "   and l.id_item_pedido_lote = ipl.id_item_pedido_lote\n"
    "   and ipl.sequencial_item_pedido = ip.sequencial_item_pedido\n"
    "   and ip.sequencial_pedido = p.sequencial_pedido\n"
    "   and p.sequencial_pedido = ns.sequencial_pedido\n"
    "   and c.codigo_cliente = ns.codigo_cliente\n"
    "   and l.id_rastreio_origem = rir.id_recepcao_item_rastreado(+)\n"
    "   and p.codigo_empresa = :codigo_empresa\n"
    "   and ns.data_emissao between :data_inicial and :data_final\n"
    "   and ns.codigo_cliente = decode(:codigo_cliente,0,ns.codigo_cliente, :codigo_cliente)\n"
    "   and ns.sequencial_romaneio = decode(:sequencial_romaneio,0,ns.sequencial_romaneio, :sequencial_romaneio)\n"
    "   and ns.nota_saida = decode(:nota_saida,0,ns.nota_saida, :nota_saida)\n"
    "   and pr.codigo_produto = decode(:codigo_produto,0,pr.codigo_produto, :codigo_produto)\n"
    "   and l.numero_caixa = decode(:numero_caixa,0,l.numero_caixa, :numero_caixa)\n";

// A box counts as its quantity when the product's flag is 1, else as one volume: a box of 12
// pieces gives 12 or 1. These columns follow the trailing comma of kCommonColumns, so the last one
// has none.
const char* const kAnaliticoColumns =
    "       case when pr.apuracao_quantidade_expedida = 1 then l.quantidade else 1 end volumes,\n"
    "       l.quantidade pecas,\n"
    "       l.numero_caixa,\n"
    "       l.peso + l.tara_total peso_bruto,\n"
    "       l.peso,\n"
    "       user usuario\n";

// to_number sorts product codes by value, so 9 comes before 10; a code with letters makes the
// statement fail.
const char* const kAnaliticoOrderBy =
    " order by p.sequencial_romaneio, ns.nota_saida, to_number(pr.codigo_produto), l.id_rastreio_origem,\n"
    "          l.numero_caixa";

// Boxes of 10 and 12 pieces give 22 volumes with the flag at 1, else 2. The output names match the
// detail statement's, except that numero_caixa has no place in a total.
const char* const kSinteticoColumns =
    "       sum(case when pr.apuracao_quantidade_expedida = 1 then l.quantidade else 1 end) volumes,\n"
    "       sum(l.quantidade) pecas,\n"
    "       sum(l.peso + l.tara_total) peso_bruto,\n"
    "       sum(l.peso) peso,\n"
    "       user usuario\n";

// Every column of kCommonColumns must be repeated here, or Oracle rejects the statement; a column
// added there has to be added here too. Groups equal in all four sort keys come in no fixed order.
const char* const kSinteticoGroupOrderBy =
    " group by p.sequencial_romaneio, ns.data_emissao, ns.nota_saida, ns.serie, c.codigo_cliente,\n"
    "          c.razao_social, pr.codigo_produto, pr.descricao, l.id_rastreio_origem, rir.lote,\n"
    "          pr.codigo_anvisa, l.id_pallet, l.data_validade\n"
    " order by p.sequencial_romaneio, ns.nota_saida, to_number(pr.codigo_produto), l.id_rastreio_origem";

// Adds no separator: each piece ends in its own line break, which keeps the clauses apart.
QString joined(std::initializer_list<const char*> pieces)
{
    QString text;
    for (const char* piece : pieces)
        text += QString::fromUtf8(piece);
    return text;
}

} // namespace

void AddReportOracleStatements(db::Catalogue& catalogue)
{
    const db::Dialect oracle = db::Dialect::Oracle;
    catalogue.add(oracle, QStringLiteral("Q_Empresa"), QString::fromUtf8(kEmpresa));
    // The pieces must stand in clause order: select list, from and where, then ordering.
    catalogue.add(oracle, QStringLiteral("Q_Analitico"),
                  joined({kCommonColumns, kAnaliticoColumns, kFromWhere, kAnaliticoOrderBy}));
    catalogue.add(oracle, QStringLiteral("Q_Sintetico"),
                  joined({kCommonColumns, kSinteticoColumns, kFromWhere, kSinteticoGroupOrderBy}));
}
