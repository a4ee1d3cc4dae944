/*
 * Supplies the layout tests with data and with ways to read back what was printed. The constructor
 * gives both layouts the same fixed surroundings and empty sources; adiciona then fills one
 * source, gera turns a layout into pages, and coluna picks one printed column out of a page.
 * textoPdf takes the longer way through a PDF file and an external program. The column names and
 * the values of a row are matched by position alone, so campos and adiciona must change together.
 */
#include "LayoutFixture.h"

#include "platform/report/pdfexport.h"

#include <QProcess>

#include <cmath>

namespace {

// Gives 19 names for the analytic layout and 18 for the synthetic one, the box number standing
// between PECAS and PESO_BRUTO.
QStringList campos(bool analitico)
{
    QStringList nomes{"SEQUENCIAL_ROMANEIO", "DATA_EMISSAO", "NOTA_SAIDA",     "SERIE",
                      "CODIGO_CLIENTE",      "RAZAO_SOCIAL", "CODIGO_PRODUTO", "DESCRICAO_PRODUTO",
                      "ID_RASTREIO_ORIGEM",  "LOTE",         "CODIGO_ANVISA",  "ID_PALLET",
                      "DATA_VALIDADE",       "VOLUMES",      "PECAS"};
    if (analitico)
        nomes << "NUMERO_CAIXA";
    nomes << "PESO_BRUTO"
          << "PESO"
          << "USUARIO";
    return nomes;
}

} // namespace

LayoutFixture::LayoutFixture()
{
    report::FormatSettings separadores;
    // The casts give both pointers the common base type, which the braced list needs to be
    // deduced.
    for (LayoutConferencia* layout :
         {static_cast<LayoutConferencia*>(&m_analitico), static_cast<LayoutConferencia*>(&m_sintetico)}) {
        layout->setFormatSettings(separadores);
        layout->setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(10, 30, 45)); });
        // A new image is handed over at each call, so the layout owns what it gets, and m_logos
        // tells how often it asked.
        layout->setCarregadorLogo([this] {
            ++m_logos;
            auto logo = std::make_unique<QImage>(24, 8, QImage::Format_RGB32);
            logo->fill(Qt::darkBlue);
            return logo;
        });
    }
    limpa();
}

void LayoutFixture::limpa()
{
    // New sources replace the old ones, so a reference obtained from dados before this call must
    // not be used after it.
    m_dadosAnalitico = std::make_unique<report::MemoryDataSource>(campos(true));
    m_dadosSintetico = std::make_unique<report::MemoryDataSource>(campos(false));
    m_analitico.setDataSource(m_dadosAnalitico.get());
    m_sintetico.setDataSource(m_dadosSintetico.get());
}

report::MemoryDataSource& LayoutFixture::dados(bool analitico)
{
    return analitico ? *m_dadosAnalitico : *m_dadosSintetico;
}

void LayoutFixture::adiciona(const std::vector<LayoutLinha>& linhas, bool analitico)
{
    for (const LayoutLinha& linha : linhas) {
        // The weight comes as text with a decimal point; text that is no number counts as 0. The
        // gross weight is always half a unit more, so "1" gives PESO 1 and PESO_BRUTO 1.5.
        const double peso = linha.peso.toDouble();
        QVariantList valores{qint64(linha.romaneio),
                             QDateTime(QDate(2026, 12, 1), linha.emissao),
                             qint64(linha.nota),
                             linha.serie,
                             qint64(77),
                             QStringLiteral("Hospital Central"),
                             linha.produto,
                             QStringLiteral("Descrição ") + linha.produto,
                             qint64(900),
                             QStringLiteral("L2612345"),
                             QStringLiteral("80123456789"),
                             qint64(5001),
                             QDateTime(QDate(2027, 3, 31), QTime(0, 0)),
                             1.0,
                             2.0};
        // Must be appended here, before the weights, to fall under NUMERO_CAIXA.
        if (analitico)
            valores << qint64(linha.caixa);
        valores << peso + 0.5 << peso << QStringLiteral("NORVA$ADMIN");
        dados(analitico).addRow(valores);
    }
}

std::vector<report::Page> LayoutFixture::gera(LayoutConferencia& layout)
{
    report::Generator generator(layout);
    // The page count is asked for only after prepare, and the last page index is included in the
    // range below.
    EXPECT_TRUE(generator.prepare());
    std::vector<report::Page> paginas;
    generator.forEachPage(0, generator.pageCount() - 1,
                          [&paginas](const report::Page& pagina) { paginas.push_back(pagina); });
    return paginas;
}

QStringList LayoutFixture::coluna(const report::Page& pagina, double esquerda)
{
    // Positions on the page include the 8 mm left margin, so a column at 0.8 is looked for at 8.8
    // mm, with a hundredth of tolerance for rounding.
    QStringList textos;
    for (const report::Primitive& primitiva : pagina.primitives()) {
        // Captions and headings are bold; the page header ends 33.9 mm below the top margin.
        if (primitiva.kind == report::Primitive::Kind::Text
            && std::fabs(primitiva.rect.left() - 8.0 - esquerda) < 0.01 && primitiva.rect.top() > 6.35 + 33.9
            && !pagina.style(primitiva).font.bold())
            textos << pagina.text(primitiva);
    }
    return textos;
}

QString LayoutFixture::textoPdf(LayoutConferencia& layout, const QString& caminho)
{
    report::Generator generator(layout);
    report::PdfExport::write(generator, caminho);
    QProcess pdftotext;
    // The final "-" sends the text to standard output, and "-layout" keeps columns side by side.
    // The program must be on the path: if it cannot start, the wait below fails and the result is
    // empty.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), caminho, QStringLiteral("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}
