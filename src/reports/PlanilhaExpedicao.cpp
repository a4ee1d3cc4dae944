/*
 * Writes a layout's data as a flat spreadsheet: titles, filter summary, headings, one row per data
 * row and a grand total. grava makes the workbook and gives it a row source, whose writeRows walks
 * the layout's own data source. Columns, captions and the choice of weight fields come from the
 * layout, so page and sheet stay in step. No row is hidden or grouped: the invoice fields are
 * repeated on each line.
 */
#include "reports/PlanilhaExpedicao.h"

#include "platform/report/datasource.h"
#include "platform/report/fixeddecimal.h"
#include "platform/xlsx/rowwriter.h"
#include "platform/xlsx/workbook.h"
#include "reports/LayoutConferencia.h"

#include <QDateTime>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The invoice group header's fields, which a row of the sheet carries along with its line.
const LayoutColuna kCamposNota[] = {
    {QStringLiteral("Romaneio"), QStringLiteral("SEQUENCIAL_ROMANEIO")},
    {QStringLiteral("Data"), QStringLiteral("DATA_EMISSAO")},
    {QStringLiteral("Nota Saída"), QStringLiteral("NOTA_SAIDA")},
    {QStringLiteral("Série"), QStringLiteral("SERIE")},
    {QStringLiteral("Cliente"), QStringLiteral("CODIGO_CLIENTE")},
    {QStringLiteral("Razão Social"), QStringLiteral("RAZAO_SOCIAL")},
};

const QString kCamposTotal[] = {QStringLiteral("VOLUMES"), QStringLiteral("PECAS"), QStringLiteral("PESO"),
                                QStringLiteral("PESO_BRUTO")};

// The page prints weights with three decimals and a thousands separator, and every other
// number, counts and codes, as the digits of a whole number.
const QString kFormatoPeso = QStringLiteral("#,##0.000");
const QString kFormatoInteiro = QStringLiteral("0");

// A whole value such as 12.0 gets the format "0"; 12.5 is written without one, so its decimals are
// not rounded away.
void escreveNumero(xlsx::RowWriter& rows, int coluna, double valor, bool peso)
{
    if (peso)
        rows.setNumber(coluna, valor, kFormatoPeso);
    else if (valor == std::trunc(valor))
        rows.setNumber(coluna, valor, kFormatoInteiro);
    else
        rows.setNumber(coluna, valor);
}

void escreve(xlsx::RowWriter& rows, int coluna, const QVariant& valor, bool peso)
{
    // A null leaves its cell empty; the other cells keep their place because columns are addressed
    // by number.
    if (valor.isNull())
        return;
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        escreveNumero(rows, coluna, valor.toDouble(), peso);
        break;
    case QMetaType::QDate:
        rows.setDate(coluna, valor.toDate());
        break;
    case QMetaType::QDateTime: {
        const QDateTime momento = valor.toDateTime();
        // A time of exactly midnight is taken as a plain date, so no 00:00 appears beside it.
        if (momento.time() == QTime(0, 0))
            rows.setDate(coluna, momento.date());
        else
            rows.setDateTime(coluna, momento);
        break;
    }
    default:
        rows.setText(coluna, valor.toString());
        break;
    }
}

} // namespace

PlanilhaExpedicao::PlanilhaExpedicao(const LayoutConferencia& layout, Progresso progresso)
    : m_layout(layout)
    , m_progresso(std::move(progresso))
{}

void PlanilhaExpedicao::writeRows(xlsx::RowWriter& rows)
{
    using Filtro = LayoutConferencia::Filtro;
    // The layout must have a data source. The walk moves that source's cursor and leaves it past
    // the last row.
    report::DataSource& dados = *m_layout.dataSource();
    dados.first();
    // The page of an empty result is blank, and so is the sheet.
    if (dados.eof())
        return;
    rows.setText(0, LayoutConferencia::titulo());
    rows.setText(1, m_layout.nomeLayout());
    rows.nextRow();
    for (Filtro filtro : {Filtro::Empresa, Filtro::Periodo, Filtro::Cliente, Filtro::Etiqueta,
                          Filtro::Romaneio, Filtro::Nota, Filtro::Produto}) {
        rows.setText(0, LayoutConferencia::rotuloFiltro(filtro));
        rows.setText(1, m_layout.filtro(filtro));
        rows.nextRow();
    }
    rows.nextRow();

    // campos and pesos are indexed by sheet column, while totais lists the sheet columns to add
    // up. For LayoutSintetico the six invoice fields take columns 0 to 5 and the products start at
    // 6, so totais is 13, 14, 15 and 16.
    std::vector<int> campos;
    std::vector<bool> pesos;
    std::vector<int> totais;
    int coluna = 0;
    const auto cabecalho = [&](const LayoutColuna& c) {
        rows.setText(coluna, c.titulo);
        campos.push_back(dados.requireField(c.campo));
        pesos.push_back(LayoutConferencia::ehPeso(c.campo));
        for (const QString& total : kCamposTotal)
            if (c.campo == total)
                totais.push_back(coluna);
        ++coluna;
    };
    for (const LayoutColuna& c : kCamposNota)
        cabecalho(c);
    for (const LayoutColuna& c : m_layout.colunas())
        cabecalho(c);
    rows.nextRow();

    // Sums are kept in fixed decimals, since adding many weights as doubles would gather rounding
    // errors.
    std::vector<report::FixedDecimal> somas(totais.size());
    for (; !dados.eof(); dados.next()) {
        for (size_t c = 0; c < campos.size(); ++c)
            escreve(rows, int(c), dados.value(campos[c]), pesos[c]);
        for (size_t t = 0; t < totais.size(); ++t)
            somas[t] += report::FixedDecimal::fromVariant(dados.value(campos[size_t(totais[t])]));
        rows.nextRow();
        // Reported once the row is written; an empty callback would throw if called.
        if (m_progresso)
            m_progresso(dados.row() + 1);
    }
    // Column 0 holds an invoice field, never a total, so this caption overwrites no sum.
    rows.setText(0, QStringLiteral("Total Geral"));
    for (size_t t = 0; t < totais.size(); ++t)
        escreveNumero(rows, totais[t], double(somas[t].units()) / report::FixedDecimal::kUnit,
                      pesos[size_t(totais[t])]);
    rows.nextRow();
}

// The row source refers to the layout without copying it, so the layout and its data source have
// to live until the save is done.
void PlanilhaExpedicao::grava(const LayoutConferencia& layout, const QString& caminho, Progresso progresso)
{
    xlsx::Workbook planilha;
    xlsx::Worksheet& folha = planilha.sheet(0);
    folha.setName(QStringLiteral("Relatório"));
    folha.setRowSource(std::make_shared<PlanilhaExpedicao>(layout, std::move(progresso)));
    // Whole or not at all; a failure in the workbook's own words, which are ven118-pdf's language.
    planilha.save(caminho);
}
