/*
 * Builds the page shared by the VEN118 layouts and switches its bands on and off while it prints.
 * The constructor creates the groups first, then fills page header, invoice header, detail, totals
 * and footer from one LayoutDefinicao. At print time iniciaRelatorio must come first, since it
 * finds the field positions the other handlers read. Those handlers then pass the current row's
 * texts to the LayoutBandas and turn its answers into the visibility of total bands and product
 * texts. That object is held by reference, so its state can outlive a run or be changed by another
 * layout.
 */
#include "reports/LayoutConferencia.h"

#include "data/U_Rotinas_Library.h"
#include "platform/report/band.h"
#include "platform/report/datasource.h"
#include "platform/report/datatext.h"
#include "platform/report/group.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/picture.h"
#include "platform/report/shape.h"
#include "platform/report/sumtext.h"
#include "platform/report/systemtext.h"

#include <algorithm>
#include <any>
#include <exception>
#include <iterator>

namespace {

constexpr QLatin1String kArial{"Arial"};
constexpr QLatin1String kFormatoPeso{"#,0.000;-#,0.000"};
// Printable width in millimetres: landscape A4 is 297 wide, less margins of 8.0 and 6.35, which
// leaves 282.65.
constexpr double kLargura = 282.65;
constexpr double kLinhaFiltro = 3.5;
constexpr double kLinhaCabecalho = 3.5;
constexpr double kLinhaDetalhe = 2.9;
// Tops of the four filter lines, indexed by LinhaFiltro::linha. The last ends at 30.2 + 3.5 =
// 33.7, just inside the 33.9 mm page header.
const double kFiltrosY[] = {18.5, 22.5, 26.5, 30.2};

constexpr QLatin1String kCamposTotal[] = {QLatin1String("VOLUMES"), QLatin1String("PECAS"),
                                          QLatin1String("PESO"), QLatin1String("PESO_BRUTO")};

// Caption, value label name and place (column 0 left, 1 middle; line) of each filter, in
// Filtro order.
struct LinhaFiltro
{
    const char* titulo;
    const char* nome;
    int coluna;
    int linha;
};
// A Filtro value is used directly as an index here and in m_filtros, so a new filter takes the
// same position in the enum and in this table.
const LinhaFiltro kLinhasFiltro[] = {
    {"Empresa:", "Empresa", 0, 0},  {"Período:", "Periodo", 0, 1},   {"Cliente:", "Fornecedor", 0, 2},
    {"Etiqueta", "Etiqueta", 0, 3}, {"Romaneio:", "Recepcao", 1, 0}, {"Nota:", "Nota", 1, 1},
    {"Produto:", "Produto", 1, 2},
};

report::Label* rotulo(report::Band* banda, const QString& nome, const QString& texto, const QRectF& caixa,
                      double pontos, bool negrito = false, bool italico = false,
                      Qt::Alignment alinhamento = Qt::AlignLeft)
{
    report::Label* label = banda->addLabel(nome, texto, caixa);
    label->setFont(kArial, pontos, negrito, italico);
    label->setAlignment(alinhamento);
    return label;
}

// The box has no height, which keeps the line horizontal; its thickness comes from the weight
// alone.
report::Line* regua(report::Band* banda, const QString& nome, double esquerda, double y, double largura)
{
    report::Line* line = banda->addLine(nome, QRectF(esquerda, y, largura, 0.0));
    line->setWeight(0.75);
    return line;
}

} // namespace

// definicao is needed only during construction, and LayoutSintetico passes a temporary, so suffix,
// title and columns are copied. bandas is kept by reference and must outlive the layout.
LayoutConferencia::LayoutConferencia(const LayoutDefinicao& definicao, LayoutBandas& bandas, QObject* parent)
    : report::Report(parent)
    , m_sufixo(definicao.sufixo)
    , m_nomeLayout(definicao.titulo)
    , m_colunas(definicao.colunas)
    , m_bandas(bandas)
    , m_carregadorLogo(&GetLogotipoEmpresa)
{
    setObjectName(definicao.nome);
    pageSetup().paperMm = QSizeF(210.0, 297.0);
    pageSetup().orientation = report::PageSetup::Orientation::Landscape;
    // kLargura is worked out from the left and right margins, so a change here has to be carried
    // over there.
    pageSetup().marginsMm = QMarginsF(8.0, 6.35, 6.35, 6.35);
    setJobName(QStringLiteral("Relatório"));
    setAllowPrintToFile(true);

    // At a new invoice the band logic counts on the invoice header coming before the product
    // header, because iniciaNota clears the load list that iniciaProduto compares.
    m_grupoNota = addGroup(nome(QStringLiteral("ppGroupNota")), QStringLiteral("NOTA_SAIDA"));
    m_grupoNota->setKeepTogether(true);
    m_grupoNota->setReprintHeader(true);
    // Band names come complete from the definition, such as ppGroupHeaderBand3, so nome() and its
    // suffix are not applied to them.
    m_grupoNota->header()->setObjectName(definicao.bandaCabecalhoNota);
    m_grupoNota->footer()->setObjectName(definicao.bandaTotalNota);
    m_grupoProduto = addGroup(nome(QStringLiteral("ppGroupProduto")), QStringLiteral("CODIGO_PRODUTO"));
    m_grupoProduto->header()->setObjectName(definicao.bandaCabecalhoProduto);
    m_grupoProduto->footer()->setObjectName(definicao.bandaTotalProduto);
    pageHeader()->setObjectName(nome(QStringLiteral("ppHeaderBand")));
    detail()->setObjectName(definicao.bandaDetalhe);
    summary()->setObjectName(nome(QStringLiteral("ppSummaryBand")));
    pageFooter()->setObjectName(nome(QStringLiteral("ppFooterBand")));

    // The groups must exist by now: montaCabecalhoNota and montaTotais reach their bands through
    // m_grupoNota and m_grupoProduto, which are null until addGroup has run.
    montaCabecalho(definicao);
    montaCabecalhoNota(definicao);
    montaDetalhe(definicao);
    montaTotais(definicao);
    montaRodape();

    // The saved state is a copy of the whole LayoutBandas, so lines handled later do not alter it.
    // Restoring writes through the reference, into the object other layouts may share. Band and
    // text visibility is not part of it.
    setStateHandlers(
        [this] { return std::any(m_bandas); },
        [this](const std::any& estado) { m_bandas = std::any_cast<const LayoutBandas&>(estado); });
}

void LayoutConferencia::setFiltro(Filtro filtro, const QString& texto)
{
    // at() throws std::out_of_range for a value beyond the table instead of writing past the
    // labels.
    m_filtros.at(size_t(filtro))->setCaption(texto);
}

void LayoutConferencia::copiaDe(const LayoutConferencia& original)
{
    // Both label lists were filled from kLinhasFiltro, so the same index is the same filter in
    // both layouts.
    for (size_t i = 0; i < m_filtros.size(); ++i)
        m_filtros[i]->setCaption(original.m_filtros.at(i)->caption());
    setFormatSettings(original.formatSettings());
    // The copy never fetches a logo of its own: it prints the original's, or none.
    m_logo->setImage(original.m_logo->image());
    m_logoCarregado = true;
}

QString LayoutConferencia::filtro(Filtro filtro) const
{
    return m_filtros.at(size_t(filtro))->caption();
}

QString LayoutConferencia::rotuloFiltro(Filtro filtro)
{
    // The table holds UTF-8 bytes, and captions such as "Período:" have accents, so a Latin-1
    // conversion would garble them.
    return QString::fromUtf8(kLinhasFiltro[size_t(filtro)].titulo);
}

QString LayoutConferencia::titulo()
{
    return QStringLiteral("Conferência de Expedição (Hospitalar)");
}

// Besides drawing the header, this fills m_filtros in table order; setFiltro, filtro and copiaDe
// work only after it has run.
void LayoutConferencia::montaCabecalho(const LayoutDefinicao& definicao)
{
    report::Band* banda = pageHeader();
    banda->setHeight(33.9);
    m_logo = banda->addPicture(nome(QStringLiteral("ppImageLogo")), QRectF(0.5, 0.5, 42.9, 14.8));
    m_logo->setKeepProportions(false);
    rotulo(banda, nome(QStringLiteral("pplblTitulo")), titulo(), QRectF(100.0, 9.3, 180.2, 5.9), 14.0, true,
           false, Qt::AlignRight);
    regua(banda, nome(QStringLiteral("ppLineTitulo")), 0.0, 15.6, kLargura);
    rotulo(banda, nome(QStringLiteral("pplblLayout")), definicao.titulo, QRectF(200.0, 16.3, 80.2, 4.3), 10.0,
           true, false, Qt::AlignRight);
    report::Shape* caixa = banda->addShape(nome(QStringLiteral("ppShapeCodigo")),
                                           QRectF(268.2, 27.7, 14.5, 5.8));
    caixa->setFill(QColor(192, 192, 192));
    caixa->setOutline(QColor(192, 192, 192));
    rotulo(banda, nome(QStringLiteral("pplblCodigo")), QStringLiteral("VEN118"),
           QRectF(268.2, 28.6, 14.5, 4.3), 10.0, true, false, Qt::AlignHCenter);

    for (const LinhaFiltro& linha : kLinhasFiltro) {
        const double y = kFiltrosY[linha.linha];
        const QString chave = QString::fromLatin1(linha.nome);
        // Captions are right-aligned to this edge and values start a little after it. In the left
        // column that is 20.8 against 23.0; in the middle column LayoutSintetico gives 131.2
        // against 132.4. Its left values end at 23.0 + 87.4 = 110.4, before the middle captions
        // begin at 111.2.
        const double fimRotulo = linha.coluna == 0 ? 20.8 : definicao.fimRotuloMeio;
        const QRectF valor = linha.coluna == 0 ? QRectF(23.0, y, definicao.larguraValorEsquerda, kLinhaFiltro)
                                               : QRectF(definicao.inicioValorMeio, y, 40.0, kLinhaFiltro);
        rotulo(banda, QStringLiteral("pplblTitulo") + chave + m_sufixo, QString::fromUtf8(linha.titulo),
               QRectF(fimRotulo - 20.0, y, 20.0, kLinhaFiltro), 8.0, false, true, Qt::AlignRight);
        // The value label starts empty and is kept, because its caption is also where the filter's
        // text is stored for filtro() to read back.
        m_filtros.push_back(
            rotulo(banda, QStringLiteral("pplbl") + m_sufixo + chave, QString(), valor, 8.0, false, true));
    }
}

// Two lines of invoice fields, at 1.0 and 4.8 mm, stand above the column headings at 9.3 mm. The
// headings end at 12.8, before the closing rule at 13.1 and the band's end at 13.4.
void LayoutConferencia::montaCabecalhoNota(const LayoutDefinicao& definicao)
{
    report::Band* banda = m_grupoNota->header();
    banda->setHeight(13.4);
    regua(banda, nome(QStringLiteral("ppLineNotaTopo")), 0.0, 0.3, kLargura);

    struct Campo
    {
        const char* titulo;
        double esquerdaTitulo;
        const char* campo;
        double esquerda;
        double largura;
        bool direita;
        double y;
    };
    const Campo campos[] = {
        {"Romaneio:", 0.8, "SEQUENCIAL_ROMANEIO", 16.9, 13.8, true, 1.0},
        {"Data:", 100.8, "DATA_EMISSAO", 109.0, 25.5, false, 1.0},
        {"Nota Saída:", 134.9, "NOTA_SAIDA", 154.5, 22.0, false, 1.0},
        {"Série:", 177.0, "SERIE", 186.6, 15.0, false, 1.0},
        {"Cliente:", 0.8, "CODIGO_CLIENTE", 16.9, 13.8, true, 4.8},
        // 1.3 mm after the right-aligned client code, so a long code never touches the name.
        {nullptr, 0.0, "RAZAO_SOCIAL", 32.0, 83.1, false, 4.8},
    };
    for (const Campo& campo : campos) {
        const QString chave = QString::fromLatin1(campo.campo);
        // A null title means the field prints without a caption, as the client's name does after
        // the client's code.
        if (campo.titulo) {
            // The caption box stops 0.3 mm short of its field: for "Data:" that is 109.0 - 0.3 -
            // 100.8 = 7.9 mm.
            const double largura = campo.esquerda - 0.3 - campo.esquerdaTitulo;
            rotulo(banda, nome(QStringLiteral("pplblTitulo") + chave), QString::fromUtf8(campo.titulo),
                   QRectF(campo.esquerdaTitulo, campo.y, largura, kLinhaCabecalho), 8.0, true);
        }
        report::DataText* texto = banda->addDataText(
            nome(QStringLiteral("ppDBText") + chave), chave,
            QRectF(campo.esquerda, campo.y, campo.largura, kLinhaCabecalho));
        texto->setFont(kArial, 8.0);
        texto->setAlignment(campo.direita ? Qt::AlignRight : Qt::AlignLeft);
    }

    regua(banda, nome(QStringLiteral("ppLineNotaMeio")), 0.0, 8.8, kLargura);
    const std::vector<LayoutColuna>& colunas = definicao.colunas;
    for (std::size_t i = 0; i < colunas.size(); ++i) {
        // A bold heading may be wider than its column ("ID Pallet"); its box reaches to the
        // neighbour on the side it grows to, so it stands where the column's edge puts it.
        const LayoutColuna& coluna = colunas[i];
        // Right-aligned headings grow to the left, others to the right. In LayoutSintetico "ID
        // Pallet" keeps its right edge at 169.6 + 12.2 = 181.8 but starts at 145.6 + 16.7 = 162.3,
        // where the column before it ends. The first column can grow to 0.0 and the last to
        // kLargura. This needs the columns in left-to-right order.
        double esquerda = coluna.esquerda;
        double direita = coluna.esquerda + coluna.largura;
        if (coluna.alinhamento & Qt::AlignRight)
            esquerda = i == 0 ? 0.0 : colunas[i - 1].esquerda + colunas[i - 1].largura;
        else
            direita = i + 1 == colunas.size() ? kLargura : colunas[i + 1].esquerda;
        rotulo(banda, nome(QStringLiteral("pplblColuna") + coluna.campo), coluna.titulo,
               QRectF(esquerda, 9.3, direita - esquerda, kLinhaCabecalho), 8.0, true, false,
               coluna.alinhamento);
    }
    regua(banda, nome(QStringLiteral("ppLineNotaColunas")), 0.0, 13.1, kLargura);
    // The product header takes no room on paper, but the band is still needed: its before-print
    // event is where iniciaProduto is hooked.
    m_grupoProduto->header()->setHeight(0.0);
}

// The detail line, the totals and the spreadsheet all ask here, so a new weight field added here
// gets the weight format in each of them. The match is exact, including case.
bool LayoutConferencia::ehPeso(const QString& campo)
{
    return campo == QLatin1String("PESO") || campo == QLatin1String("PESO_BRUTO");
}

void LayoutConferencia::montaDetalhe(const LayoutDefinicao& definicao)
{
    detail()->setHeight(kLinhaDetalhe);
    for (const LayoutColuna& coluna : definicao.colunas) {
        report::DataText* texto = detail()->addDataText(
            nome(QStringLiteral("ppDBText") + coluna.campo), coluna.campo,
            QRectF(coluna.esquerda, 0.0, coluna.largura, kLinhaDetalhe));
        texto->setFont(kArial, 7.0);
        texto->setAlignment(coluna.alinhamento);
        if (ehPeso(coluna.campo))
            texto->setDisplayFormat(kFormatoPeso);
        // imprimeLinha uses both pointers without a null check, so a definition has to include
        // CODIGO_PRODUTO and DESCRICAO_PRODUTO among its columns.
        if (coluna.campo == QLatin1String("CODIGO_PRODUTO"))
            m_codigoProduto = texto;
        else if (coluna.campo == QLatin1String("DESCRICAO_PRODUTO"))
            m_descricaoProduto = texto;
    }
}

// Adds one sum per summable column to each of three bands; the four such columns of
// LayoutSintetico give twelve sums. Each sum sits under its detail column, 0.4 mm below the band's
// yRegua.
void LayoutConferencia::montaTotais(const LayoutDefinicao& definicao)
{
    struct Total
    {
        report::Band* banda;
        double altura;
        double yRegua;
        const char* sufixoNome;
        report::Group* reinicio;
    };
    // reinicio is the group at which a sum starts again from zero. The grand total has none, so it
    // runs through the whole report, and the null also tells the loop to leave out the short
    // rules.
    const Total totais[] = {
        {m_grupoProduto->footer(), 4.0, 0.4, "Produto", m_grupoProduto},
        {m_grupoNota->footer(), 6.1, 2.1, "Nota", m_grupoNota},
        {summary(), 7.9, 2.2, "Geral", nullptr},
    };
    // One full-width rule replaces the short ones for the grand totals; it lies above their boxes,
    // which start at 2.2 + 0.4 = 2.6 mm.
    regua(summary(), nome(QStringLiteral("ppLineTotalGeral")), 0.0, 1.5, kLargura);
    for (const Total& total : totais) {
        total.banda->setHeight(total.altura);
        const QString qual = QString::fromLatin1(total.sufixoNome);
        for (const LayoutColuna& coluna : definicao.colunas) {
            // Columns outside kCamposTotal, such as codes and dates, get neither rule nor sum. For
            // a PESO column at 245.8, 16.7 wide, the short rule starts at 250.81 and ends with the
            // column at 262.5.
            if (std::find(std::begin(kCamposTotal), std::end(kCamposTotal), coluna.campo)
                == std::end(kCamposTotal))
                continue;
            // Short rules over the right part of the column, except above the grand totals.
            if (total.reinicio)
                regua(total.banda, nome(QStringLiteral("ppLine") + qual + coluna.campo),
                      coluna.esquerda + coluna.largura * 0.3, total.yRegua, coluna.largura * 0.7);
            report::SumText* soma = total.banda->addSum(
                nome(QStringLiteral("ppDBCalc") + qual + coluna.campo), coluna.campo,
                QRectF(coluna.esquerda, total.yRegua + 0.4, coluna.largura, kLinhaDetalhe), total.reinicio);
            soma->setFont(kArial, 7.0);
            soma->setAlignment(Qt::AlignRight);
            if (ehPeso(coluna.campo))
                soma->setDisplayFormat(kFormatoPeso);
        }
    }
}

void LayoutConferencia::montaRodape()
{
    report::Band* banda = pageFooter();
    banda->setHeight(5.3);
    regua(banda, nome(QStringLiteral("ppLineRodape")), 0.0, 0.0, kLargura);
    const double y = 1.2;
    rotulo(banda, nome(QStringLiteral("pplblSistema")), QStringLiteral("ERP - Gestão Empresarial"),
           QRectF(0.0, y, 55.0, kLinhaFiltro), 8.0);
    rotulo(banda, nome(QStringLiteral("pplblUsuario")), QStringLiteral("Usuário"),
           QRectF(59.8, y, 10.0, kLinhaFiltro), 8.0);
    // The user comes from the data set's USUARIO field, so the query behind the layout has to
    // supply that column.
    report::DataText* usuario = banda->addDataText(nome(QStringLiteral("ppDBTextUSUARIO")),
                                                   QStringLiteral("USUARIO"),
                                                   QRectF(70.1, y, 68.0, kLinhaFiltro));
    usuario->setFont(kArial, 8.0);
    rotulo(banda, nome(QStringLiteral("pplblEmissao")), QStringLiteral("Emissão"),
           QRectF(141.0, y, 12.5, kLinhaFiltro), 8.0);
    report::SystemText* emissao = banda->addSystemText(nome(QStringLiteral("ppSystemEmissao")),
                                                       report::SystemText::Kind::PrintDateTime,
                                                       QRectF(154.0, y, 30.0, kLinhaFiltro));
    emissao->setFont(kArial, 8.0);
    // Minutes are written nn because mm already stands for the month.
    emissao->setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    // Right-aligned to the margin in a box reaching well left of 269.4 mm: the engine's
    // wording ("Página 12 de 345") is longer than the space after it.
    const double inicioPagina = 230.0;
    report::SystemText* pagina = banda->addSystemText(
        nome(QStringLiteral("ppSystemPagina")), report::SystemText::Kind::PageDescription,
        QRectF(inicioPagina, y, kLargura - inicioPagina, kLinhaFiltro));
    pagina->setFont(kArial, 8.0);
    pagina->setAlignment(Qt::AlignRight);
}

// Safe to call again, so a run may fetch the logo early and iniciaRelatorio then finds the work
// done.
void LayoutConferencia::carregaLogo()
{
    // A hidden logo returns without setting the flag, so a later call can still fetch it once the
    // picture is visible.
    if (!m_logo->isVisible() || m_logoCarregado)
        return;
    // Set before the attempt, so a loader that throws or returns null is not asked again for each
    // print.
    m_logoCarregado = true;
    try {
        // Calling an empty std::function would throw, so a missing loader counts as having no
        // logo.
        const std::unique_ptr<QImage> imagem = m_carregadorLogo ? m_carregadorLogo() : nullptr;
        if (imagem)
            m_logo->setImage(*imagem);
    } catch (const std::exception&) {
        // Without its logo the report is still worth printing.
    }
}

// Field positions are looked up once per run, so the handlers can read each row by index instead
// of by name. Without a data source both stay at -1, which texto cannot use.
void LayoutConferencia::iniciaRelatorio()
{
    carregaLogo();
    const report::DataSource* dados = dataSource();
    m_campoRomaneio = dados ? dados->requireField(QStringLiteral("SEQUENCIAL_ROMANEIO")) : -1;
    m_campoProduto = dados ? dados->requireField(QStringLiteral("CODIGO_PRODUTO")) : -1;
}

void LayoutConferencia::iniciaNota()
{
    // Only the state: the totals keep the visibility their last product and line gave them,
    // so a reprint between an invoice's last product and its total leaves that total printed.
    m_bandas.iniciaNota();
}

void LayoutConferencia::iniciaProduto()
{
    // The last product group to start decides whether the invoice total prints. With load list 50
    // the first product finds no earlier line and hides it; a second product finds "50" and shows
    // it. An invoice with one product therefore prints only that product's own total.
    m_grupoNota->footer()->setVisible(m_bandas.iniciaProduto(texto(m_campoRomaneio)));
}

void LayoutConferencia::imprimeLinha()
{
    // This call has to come before the flag is read below, as it sets exibirTotalizacaoProduto.
    // For load list 50 and product 7, the first line stores "507", shows code and description and
    // hides the product total; a second equal line hides the texts and shows the total.
    const bool mostraProduto = m_bandas.imprimeLinha(texto(m_campoRomaneio), texto(m_campoProduto));
    m_codigoProduto->setVisible(mostraProduto);
    m_descricaoProduto->setVisible(mostraProduto);
    m_grupoProduto->footer()->setVisible(m_bandas.exibirTotalizacaoProduto);
}

QString LayoutConferencia::texto(int campo) const
{
    // Needs a data source with a current row and a position found by iniciaRelatorio. Keys are
    // compared as formatted text, so the format settings take part in the comparison.
    return m_textoPadrao.format(dataSource()->value(campo), formatSettings());
}
