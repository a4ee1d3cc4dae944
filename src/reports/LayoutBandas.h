#pragma once

#include <QString>

// The band state both VEN118 layouts share, and the rules that hide a product's repeated
// code and description and the totals that would only repeat a single line.
struct LayoutBandas
{
    // Load list and product code of the last line handled; empty after a reset.
    QString vprodutoAnterior;
    // Load list of the last line handled; empty after a reset.
    QString vRecepcaoAnterior;
    bool exibirTotalizacaoProduto = false;
    bool exibirTotalizacaoRecepcao = false;

    // An invoice header prints (reprints included): forget the lines before it.
    void iniciaNota();
    // A product group starts; returns whether the invoice total band prints.
    bool iniciaProduto(const QString& romaneio);
    // A detail line is about to print; returns whether it shows the product's code and
    // description. exibirTotalizacaoProduto then says whether the product total prints.
    bool imprimeLinha(const QString& romaneio, const QString& produto);
};
