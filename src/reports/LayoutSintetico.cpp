/*
 * Supplies the names, measures and columns of the summarised layout and connects its print events.
 * LayoutConferencia's constructor builds every band from the definition; only afterwards can the
 * handlers be attached, since they hang on the groups and bands it created. While printing, each
 * handler passes straight on to the shared band logic.
 */
#include "reports/LayoutSintetico.h"

#include "platform/report/band.h"
#include "platform/report/group.h"

namespace {

LayoutDefinicao definicao()
{
    LayoutDefinicao d;
    d.nome = QStringLiteral("ppReportSintetico");
    d.sufixo = QStringLiteral("Sintetico");
    d.titulo = QStringLiteral("Sintético");
    d.bandaCabecalhoNota = QStringLiteral("ppGroupHeaderBand3");
    d.bandaCabecalhoProduto = QStringLiteral("ppGroupHeaderBand4");
    d.bandaDetalhe = QStringLiteral("ppDetailBand2");
    d.bandaTotalProduto = QStringLiteral("ppGroupFooterTotalProdutoSintetico");
    d.bandaTotalNota = QStringLiteral("ppGroupFooterTotalRecepcaoSintetico");
    d.larguraValorEsquerda = 87.4;
    d.fimRotuloMeio = 131.2;
    d.inicioValorMeio = 132.4;
    // Order matters, because headings borrow room from their neighbours: "Validade" may run from
    // 183.7 to 210.7, where "Volumes" begins. The last column ends at 263.5 + 16.7 = 280.2, inside
    // the printable 282.65 mm.
    d.colunas = {
        {QStringLiteral("Produto"), QStringLiteral("CODIGO_PRODUTO"), 0.8, 13.8, Qt::AlignRight},
        {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO_PRODUTO"), 15.6, 80.4, Qt::AlignLeft},
        {QStringLiteral("ID Rastreio"), QStringLiteral("ID_RASTREIO_ORIGEM"), 97.5, 16.7, Qt::AlignRight},
        {QStringLiteral("Lote"), QStringLiteral("LOTE"), 119.4, 23.3, Qt::AlignRight},
        {QStringLiteral("Anvisa"), QStringLiteral("CODIGO_ANVISA"), 145.6, 16.7, Qt::AlignRight},
        {QStringLiteral("ID Pallet"), QStringLiteral("ID_PALLET"), 169.6, 12.2, Qt::AlignRight},
        {QStringLiteral("Validade"), QStringLiteral("DATA_VALIDADE"), 183.7, 15.3, Qt::AlignLeft},
        {QStringLiteral("Volumes"), QStringLiteral("VOLUMES"), 210.7, 13.0, Qt::AlignRight},
        {QStringLiteral("Peças"), QStringLiteral("PECAS"), 225.0, 8.7, Qt::AlignRight},
        {QStringLiteral("Peso"), QStringLiteral("PESO"), 245.8, 16.7, Qt::AlignRight},
        {QStringLiteral("Peso Bruto"), QStringLiteral("PESO_BRUTO"), 263.5, 16.7, Qt::AlignRight},
    };
    return d;
}

} // namespace

LayoutSintetico::LayoutSintetico(LayoutBandas& bandas, QObject* parent)
    : LayoutConferencia(definicao(), bandas, parent)
{
    // The report's own event runs iniciaRelatorio, which finds the field positions that the
    // product and detail handlers read.
    setBeforePrint([this] { ppReportSinteticoBeforePrint(); });
    grupoNota()->header()->setBeforePrint([this] { ppGroupHeaderBand3BeforePrint(); });
    grupoProduto()->header()->setBeforePrint([this] { ppGroupHeaderBand4BeforePrint(); });
    detail()->setBeforePrint([this] { ppDetailBand2BeforePrint(); });
}
