#pragma once

#include "platform/report/generator.h"
#include "platform/report/memorydatasource.h"
#include "reports/LayoutAnalitico.h"
#include "reports/LayoutSintetico.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// One data set row as the layouts read it; only what a test cares about differs.
struct LayoutLinha
{
    int nota = 1;
    QString produto = QStringLiteral("10");
    QString peso = QStringLiteral("1");
    QString serie = QStringLiteral("1");
    int romaneio = 500;
    int caixa = 0;
    QTime emissao = QTime(0, 0);
};

// The analytic and the synthetic layout over rows in memory, with a fixed clock and
// separators, and a logo loader that counts its calls.
class LayoutFixture : public testing::Test
{
protected:
    LayoutFixture();

    // Rows of Q_Analitico (with NUMERO_CAIXA) or Q_Sintetico (without).
    report::MemoryDataSource& dados(bool analitico = true);
    void adiciona(const std::vector<LayoutLinha>& linhas, bool analitico = true);
    // Both layouts back on empty data sets.
    void limpa();
    // Every page of the layout over its rows.
    std::vector<report::Page> gera(LayoutConferencia& layout);
    // Data and totals of a page's body whose left edge stands at esquerda mm from the
    // margin, in drawing order; captions and headings left out.
    static QStringList coluna(const report::Page& pagina, double esquerda);
    static QString textoPdf(LayoutConferencia& layout, const QString& caminho);

    LayoutBandas m_bandas;
    LayoutAnalitico m_analitico{m_bandas};
    LayoutSintetico m_sintetico{m_bandas};
    int m_logos = 0;

private:
    std::unique_ptr<report::MemoryDataSource> m_dadosAnalitico;
    std::unique_ptr<report::MemoryDataSource> m_dadosSintetico;
};
