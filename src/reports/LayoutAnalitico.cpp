/*
 * Describes the Analítico layout of the report and ties its print callbacks to it. definicao
 * gathers the title, band names and columns in one value for the LayoutConferencia constructor.
 * The constructor here then sets a callback on the report, on both group headers and on the detail
 * band, which it reaches through the base and so only after the base is built.
 */
#include "reports/LayoutAnalitico.h"

#include "platform/report/band.h"
#include "platform/report/group.h"

namespace {

// A free function, because its result is needed before the base class exists.
LayoutDefinicao definicao()
{
    LayoutDefinicao d;
    d.nome = QStringLiteral("ppReportAnalitico");
    d.sufixo = QStringLiteral("Analitico");
    d.titulo = QStringLiteral("Analítico");
    d.bandaCabecalhoNota = QStringLiteral("ppGroupHeaderBand1");
    d.bandaCabecalhoProduto = QStringLiteral("ppGroupHeaderBand2");
    d.bandaDetalhe = QStringLiteral("ppDetailBand1");
    d.bandaTotalProduto = QStringLiteral("ppGroupTotalProdutoAnalitico");
    d.bandaTotalNota = QStringLiteral("ppGroupTotalRecepcaoAnalitico");
    d.larguraValorEsquerda = 74.2;
    d.fimRotuloMeio = 114.3;
    d.inicioValorMeio = 115.4;
    // Each entry's two numbers add up to less than the first number of the next, as in 15.6 + 79.4
    // = 95.0 against 98.1, so a change to one entry has to be checked against its neighbours. The
    // field names are plain strings that the compiler cannot verify.
    d.colunas = {
        {QStringLiteral("Produto"), QStringLiteral("CODIGO_PRODUTO"), 0.8, 13.8, Qt::AlignRight},
        {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO_PRODUTO"), 15.6, 79.4, Qt::AlignLeft},
        {QStringLiteral("ID Rastreio"), QStringLiteral("ID_RASTREIO_ORIGEM"), 98.1, 16.9, Qt::AlignRight},
        {QStringLiteral("Lote"), QStringLiteral("LOTE"), 123.1, 20.7, Qt::AlignRight},
        {QStringLiteral("Anvisa"), QStringLiteral("CODIGO_ANVISA"), 145.8, 16.9, Qt::AlignRight},
        {QStringLiteral("ID Pallet"), QStringLiteral("ID_PALLET"), 170.7, 10.8, Qt::AlignRight},
        {QStringLiteral("Validade"), QStringLiteral("DATA_VALIDADE"), 183.7, 15.3, Qt::AlignLeft},
        {QStringLiteral("Volumes"), QStringLiteral("VOLUMES"), 202.5, 13.0, Qt::AlignRight},
        {QStringLiteral("Peças"), QStringLiteral("PECAS"), 216.8, 8.7, Qt::AlignRight},
        {QStringLiteral("Etiqueta"), QStringLiteral("NUMERO_CAIXA"), 226.6, 18.2, Qt::AlignLeft},
        {QStringLiteral("Peso"), QStringLiteral("PESO"), 245.8, 16.7, Qt::AlignRight},
        {QStringLiteral("Peso Bruto"), QStringLiteral("PESO_BRUTO"), 263.5, 16.7, Qt::AlignRight},
    };
    return d;
}

} // namespace

LayoutAnalitico::LayoutAnalitico(LayoutBandas& bandas, QObject* parent)
    : LayoutConferencia(definicao(), bandas, parent)
{
    setBeforePrint([this] { ppReportAnaliticoBeforePrint(); });
    grupoNota()->header()->setBeforePrint([this] { ppGroupHeaderBand1BeforePrint(); });
    grupoProduto()->header()->setBeforePrint([this] { ppGroupHeaderBand2BeforePrint(); });
    detail()->setBeforePrint([this] { ppDetailBand1BeforePrint(); });
}
