/*
 * Compares each detail line with the one handled before it: the line call stores the keys, the
 * product call reads them and the invoice call wipes them.
 */
#include "reports/LayoutBandas.h"

void LayoutBandas::iniciaNota()
{
    vprodutoAnterior.clear();
    vRecepcaoAnterior.clear();
    exibirTotalizacaoProduto = false;
    exibirTotalizacaoRecepcao = false;
}

bool LayoutBandas::iniciaProduto(const QString& romaneio)
{
    // The first product after a reset meets an empty text, so a non-empty load list gives false;
    // the next product gets true.
    exibirTotalizacaoRecepcao = vRecepcaoAnterior == romaneio;
    return exibirTotalizacaoRecepcao;
}

bool LayoutBandas::imprimeLinha(const QString& romaneio, const QString& produto)
{
    // The key is the two texts run together, compared without joining them: every line asks.
    const QStringView anterior(vprodutoAnterior);
    const bool repetida = anterior.size() == romaneio.size() + produto.size()
                          && anterior.left(romaneio.size()) == romaneio
                          && anterior.mid(romaneio.size()) == produto;
    exibirTotalizacaoProduto = repetida;
    if (!repetida)
        vprodutoAnterior = romaneio + produto;
    vRecepcaoAnterior = romaneio;
    return !repetida;
}
