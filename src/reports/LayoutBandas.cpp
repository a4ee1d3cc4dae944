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
    exibirTotalizacaoRecepcao = vRecepcaoAnterior == romaneio;
    return exibirTotalizacaoRecepcao;
}

bool LayoutBandas::imprimeLinha(const QString& romaneio, const QString& produto)
{
    const QString chave = romaneio + produto;
    const bool repetida = chave == vprodutoAnterior;
    exibirTotalizacaoProduto = repetida;
    vprodutoAnterior = chave;
    vRecepcaoAnterior = romaneio;
    return !repetida;
}
