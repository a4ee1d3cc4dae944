// The report's statements on the development database. Output names are spelled in
// upper case as the firm's database returns them; the ERP's function norva.permissao_empresa
// is norva_permissao_empresa; the outer join "(+)" is a left join; ascending keys put nulls
// last as the firm's database does; decode and to_number are the development database's
// own, so a filter of 0 matches any non-null column and a product code with letters fails
// the ordering with the firm's conversion error.
#include "reports/ReportStatements.h"

#include "platform/db/catalogue.h"

#include <initializer_list>

namespace {

// Concatenating a null gives a null here but not on the firm's database.
const char* const kEmpresa =
    "select *\n"
    "  from (select empresa.codigo_empresa CODIGO_EMPRESA,\n"
    "               '(' || to_char(empresa.codigo_empresa, '09') || ') ' || empresa.razao_social RAZAO_SOCIAL,\n"
    "               empresa.uf UF,\n"
    "               coalesce(empresa.cidade, '') || ' - ' || coalesce(empresa.uf, '') CIDADE,\n"
    "               empresa.razao_social NOME_EMPRESA\n"
    "          from norva_fis.empresa\n"
    "         where norva_permissao_empresa(empresa.codigo_empresa) = 1)\n"
    " order by RAZAO_SOCIAL nulls last";

const char* const kFromWhere =
    "  from norva_pcp.lote_entrada l,\n"
    "       norva_ven.produto pr,\n"
    "       norva_ven.item_pedido_lote ipl,\n"
    "       norva_ven.item_pedido ip,\n"
    "       norva_ven.pedido p,\n"
    "       norva_mat.nota_saida ns,\n"
    "       norva_fin.cliente c\n"
    "       left join norva_pcp.recepcao_item_rastreado rir\n"
    "              on l.id_rastreio_origem = rir.id_recepcao_item_rastreado\n"
    " where l.sequencial_produto = pr.sequencial_produto\n"
    "   and l.id_item_pedido_lote = ipl.id_item_pedido_lote\n"
    "   and ipl.sequencial_item_pedido = ip.sequencial_item_pedido\n"
    "   and ip.sequencial_pedido = p.sequencial_pedido\n"
    "   and p.sequencial_pedido = ns.sequencial_pedido\n"
    "   and c.codigo_cliente = ns.codigo_cliente\n"
    "   and p.codigo_empresa = :codigo_empresa\n"
    "   and ns.data_emissao between :data_inicial and :data_final\n"
    "   and ns.codigo_cliente = decode(:codigo_cliente, 0, ns.codigo_cliente, :codigo_cliente)\n"
    "   and ns.sequencial_romaneio = decode(:sequencial_romaneio, 0, ns.sequencial_romaneio, :sequencial_romaneio)\n"
    "   and ns.nota_saida = decode(:nota_saida, 0, ns.nota_saida, :nota_saida)\n"
    "   and pr.codigo_produto = decode(:codigo_produto, 0, pr.codigo_produto, :codigo_produto)\n"
    "   and l.numero_caixa = decode(:numero_caixa, 0, l.numero_caixa, :numero_caixa)\n";

// The first thirteen columns, as both shipping statements select them.
const char* const kCommonColumns = "select p.sequencial_romaneio SEQUENCIAL_ROMANEIO,\n"
                                   "       ns.data_emissao DATA_EMISSAO,\n"
                                   "       ns.nota_saida NOTA_SAIDA,\n"
                                   "       ns.serie SERIE,\n"
                                   "       c.codigo_cliente CODIGO_CLIENTE,\n"
                                   "       c.razao_social RAZAO_SOCIAL,\n"
                                   "       pr.codigo_produto CODIGO_PRODUTO,\n"
                                   "       pr.descricao DESCRICAO_PRODUTO,\n"
                                   "       l.id_rastreio_origem ID_RASTREIO_ORIGEM,\n"
                                   "       rir.lote LOTE,\n"
                                   "       pr.codigo_anvisa CODIGO_ANVISA,\n"
                                   "       l.id_pallet ID_PALLET,\n"
                                   "       l.data_validade DATA_VALIDADE,\n";

// 1.0 rather than 1: the column stays a floating number whatever the first row holds,
// as the firm's database types it.
const char* const kAnaliticoColumns =
    "       case when pr.apuracao_quantidade_expedida = 1 then l.quantidade else 1.0 end VOLUMES,\n"
    "       l.quantidade PECAS,\n"
    "       l.numero_caixa NUMERO_CAIXA,\n"
    "       l.peso + l.tara_total PESO_BRUTO,\n"
    "       l.peso PESO,\n"
    "       user() USUARIO\n";

const char* const kAnaliticoOrderBy =
    " order by p.sequencial_romaneio nulls last, ns.nota_saida nulls last,\n"
    "          to_number(pr.codigo_produto) nulls last, l.id_rastreio_origem nulls last,\n"
    "          l.numero_caixa nulls last";

const char* const kSinteticoColumns =
    "       sum(case when pr.apuracao_quantidade_expedida = 1 then l.quantidade else 1.0 end) VOLUMES,\n"
    "       sum(l.quantidade) PECAS,\n"
    "       sum(l.peso + l.tara_total) PESO_BRUTO,\n"
    "       sum(l.peso) PESO,\n"
    "       user() USUARIO\n";

const char* const kSinteticoGroupOrderBy =
    " group by p.sequencial_romaneio, ns.data_emissao, ns.nota_saida, ns.serie, c.codigo_cliente,\n"
    "          c.razao_social, pr.codigo_produto, pr.descricao, l.id_rastreio_origem, rir.lote,\n"
    "          pr.codigo_anvisa, l.id_pallet, l.data_validade\n"
    " order by p.sequencial_romaneio nulls last, ns.nota_saida nulls last,\n"
    "          to_number(pr.codigo_produto) nulls last, l.id_rastreio_origem nulls last";

QString joined(std::initializer_list<const char*> pieces)
{
    QString text;
    for (const char* piece : pieces)
        text += QString::fromUtf8(piece);
    return text;
}

} // namespace

void AddReportSqliteStatements(db::Catalogue& catalogue)
{
    const db::Dialect sqlite = db::Dialect::SQLite;
    catalogue.add(sqlite, QStringLiteral("Q_Empresa"), QString::fromUtf8(kEmpresa));
    catalogue.add(sqlite, QStringLiteral("Q_Analitico"),
                  joined({kCommonColumns, kAnaliticoColumns, kFromWhere, kAnaliticoOrderBy}));
    catalogue.add(sqlite, QStringLiteral("Q_Sintetico"),
                  joined({kCommonColumns, kSinteticoColumns, kFromWhere, kSinteticoGroupOrderBy}));
}
