// The report's statements on a PostgreSQL server holding the ERP database (erpdb). Output
// names are quoted in upper case as the firm's database returns them; norva_permissao_empresa
// and norva_usuario() are the ERP's functions there; the outer join "(+)" is a left join.
// decode(:x, 0, column, :x) compares the filter as a number, as the firm's database converts
// it: a filter of 0 matches any non-null column, and a filter with letters fails with the
// firm's conversion error (to_number), as does a product code with letters in the ordering.
#include "reports/ReportStatements.h"

#include "platform/db/catalogue.h"

#include <initializer_list>

namespace {

// Concatenating a null gives a null here but not on the firm's database; a code too wide
// for the mask is "###" there, the mask's width with its sign, as here it is not.
const char* const kEmpresa =
    "select *\n"
    "  from (select empresa.codigo_empresa \"CODIGO_EMPRESA\",\n"
    "               '(' || case when abs(empresa.codigo_empresa) < 100 then to_char(empresa.codigo_empresa, '09')\n"
    "                           else '###' end || ') ' || empresa.razao_social \"RAZAO_SOCIAL\",\n"
    "               empresa.uf \"UF\",\n"
    "               coalesce(empresa.cidade, '') || ' - ' || coalesce(empresa.uf, '') \"CIDADE\",\n"
    "               empresa.razao_social \"NOME_EMPRESA\"\n"
    "          from norva_fis.empresa\n"
    "         where norva_permissao_empresa(empresa.codigo_empresa) = 1) empresas\n"
    " order by \"RAZAO_SOCIAL\"";

const char* const kFromWhere =
    "  from norva_pcp.lote_entrada l\n"
    "       join norva_ven.produto pr on l.sequencial_produto = pr.sequencial_produto\n"
    "       join norva_ven.item_pedido_lote ipl on l.id_item_pedido_lote = ipl.id_item_pedido_lote\n"
    "       join norva_ven.item_pedido ip on ipl.sequencial_item_pedido = ip.sequencial_item_pedido\n"
    "       join norva_ven.pedido p on ip.sequencial_pedido = p.sequencial_pedido\n"
    "       join norva_mat.nota_saida ns on p.sequencial_pedido = ns.sequencial_pedido\n"
    "       join norva_fin.cliente c on c.codigo_cliente = ns.codigo_cliente\n"
    "       left join norva_pcp.recepcao_item_rastreado rir\n"
    "              on l.id_rastreio_origem = rir.id_recepcao_item_rastreado\n"
    " where p.codigo_empresa = cast(:codigo_empresa as numeric)\n"
    "   and ns.data_emissao between :data_inicial and :data_final\n"
    "   and ns.codigo_cliente = case when cast(:codigo_cliente as numeric) = 0 then ns.codigo_cliente\n"
    "                                else cast(:codigo_cliente as numeric) end\n"
    "   and ns.sequencial_romaneio = case when cast(:sequencial_romaneio as numeric) = 0 then ns.sequencial_romaneio\n"
    "                                     else cast(:sequencial_romaneio as numeric) end\n"
    "   and ns.nota_saida = case when cast(:nota_saida as numeric) = 0 then ns.nota_saida\n"
    "                            else cast(:nota_saida as numeric) end\n"
    "   and pr.codigo_produto = case when to_number(cast(:codigo_produto as text)) = 0 then pr.codigo_produto\n"
    "                                else cast(:codigo_produto as text) end\n"
    "   and l.numero_caixa = case when to_number(cast(:numero_caixa as text)) = 0 then l.numero_caixa\n"
    "                             else to_number(cast(:numero_caixa as text)) end\n";

// The first thirteen columns, as both shipping statements select them.
const char* const kCommonColumns = "select p.sequencial_romaneio \"SEQUENCIAL_ROMANEIO\",\n"
                                   "       ns.data_emissao \"DATA_EMISSAO\",\n"
                                   "       ns.nota_saida \"NOTA_SAIDA\",\n"
                                   "       ns.serie \"SERIE\",\n"
                                   "       c.codigo_cliente \"CODIGO_CLIENTE\",\n"
                                   "       c.razao_social \"RAZAO_SOCIAL\",\n"
                                   "       pr.codigo_produto \"CODIGO_PRODUTO\",\n"
                                   "       pr.descricao \"DESCRICAO_PRODUTO\",\n"
                                   "       l.id_rastreio_origem \"ID_RASTREIO_ORIGEM\",\n"
                                   "       rir.lote \"LOTE\",\n"
                                   "       pr.codigo_anvisa \"CODIGO_ANVISA\",\n"
                                   "       l.id_pallet \"ID_PALLET\",\n"
                                   "       l.data_validade \"DATA_VALIDADE\",\n";

const char* const kAnaliticoColumns =
    "       case when pr.apuracao_quantidade_expedida = 1 then l.quantidade else 1.0 end \"VOLUMES\",\n"
    "       l.quantidade \"PECAS\",\n"
    "       l.numero_caixa \"NUMERO_CAIXA\",\n"
    "       l.peso + l.tara_total \"PESO_BRUTO\",\n"
    "       l.peso \"PESO\",\n"
    "       norva_usuario() \"USUARIO\"\n";

const char* const kAnaliticoOrderBy =
    " order by p.sequencial_romaneio, ns.nota_saida, to_number(pr.codigo_produto), l.id_rastreio_origem,\n"
    "          l.numero_caixa";

const char* const kSinteticoColumns =
    "       sum(case when pr.apuracao_quantidade_expedida = 1 then l.quantidade else 1.0 end) \"VOLUMES\",\n"
    "       sum(l.quantidade) \"PECAS\",\n"
    "       sum(l.peso + l.tara_total) \"PESO_BRUTO\",\n"
    "       sum(l.peso) \"PESO\",\n"
    "       norva_usuario() \"USUARIO\"\n";

// Groups equal in the ordered keys follow the grouping keys, as they come from the
// development database, so both print the same pages.
const char* const kSinteticoGroupOrderBy =
    " group by p.sequencial_romaneio, ns.data_emissao, ns.nota_saida, ns.serie, c.codigo_cliente,\n"
    "          c.razao_social, pr.codigo_produto, pr.descricao, l.id_rastreio_origem, rir.lote,\n"
    "          pr.codigo_anvisa, l.id_pallet, l.data_validade\n"
    " order by p.sequencial_romaneio, ns.nota_saida, to_number(pr.codigo_produto), l.id_rastreio_origem,\n"
    "          ns.data_emissao, ns.serie, c.codigo_cliente, c.razao_social, pr.codigo_produto, pr.descricao,\n"
    "          rir.lote, pr.codigo_anvisa, l.id_pallet, l.data_validade";

QString joined(std::initializer_list<const char*> pieces)
{
    QString text;
    for (const char* piece : pieces)
        text += QString::fromUtf8(piece);
    return text;
}

} // namespace

void AddReportPostgresqlStatements(db::Catalogue& catalogue)
{
    const db::Dialect postgresql = db::Dialect::PostgreSQL;
    catalogue.add(postgresql, QStringLiteral("Q_Empresa"), QString::fromUtf8(kEmpresa));
    catalogue.add(postgresql, QStringLiteral("Q_Analitico"),
                  joined({kCommonColumns, kAnaliticoColumns, kFromWhere, kAnaliticoOrderBy}));
    catalogue.add(postgresql, QStringLiteral("Q_Sintetico"),
                  joined({kCommonColumns, kSinteticoColumns, kFromWhere, kSinteticoGroupOrderBy}));
}
