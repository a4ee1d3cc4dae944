/*
 * Lays out a whole report in its constructor: page size, header with filters and column titles, a
 * detail line and a footer. Positions are in millimetres, counted from the corner of the band that
 * holds the item. The detail items are bound to the data by field name, so those names must match
 * the columns of the set being printed. Label_Empresa and Label_Periodo are kept as members
 * because their text is filled in after construction.
 */
#include "errors/RelatorioInconsistencia.h"

#include "platform/report/band.h"
#include "platform/report/datatext.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/systemtext.h"

namespace {

// Heights of one line of Arial at the sizes the layout uses, in millimetres.
constexpr double kAltura8 = 3.440;
constexpr double kAltura9 = 3.969;
constexpr double kAltura14 = 5.821;
constexpr double kLarguraRegua = 202.142;
constexpr double kPesoRegua = 0.75;

void Regua(report::Band* banda, const QString& nome, double esquerda, double topo)
{
    banda->addLine(nome, QRectF(esquerda, topo, kLarguraRegua, 0.265))->setWeight(kPesoRegua);
}

// Returns the label so that a caller can keep it for later changes; those for fixed texts ignore
// it.
report::Label* Texto(report::Band* banda, const QString& nome, const QString& texto, const QRectF& posicao,
                     double pontos, bool italico = false)
{
    report::Label* label = banda->addLabel(nome, texto, posicao);
    label->setFont(QStringLiteral("Arial"), pontos, false, italico);
    return label;
}

// The item's name comes from the field: DATA gives DB_DATA. Items start at the top of the band,
// and their height of 3.440 fits the 3.704 of the detail line.
report::DataText* Campo(report::Band* banda, const QString& campo, double esquerda, double largura,
                        Qt::Alignment alinhamento = Qt::AlignLeft)
{
    report::DataText* texto = banda->addDataText(QStringLiteral("DB_") + campo, campo,
                                                 QRectF(esquerda, 0.0, largura, kAltura8));
    texto->setFont(QStringLiteral("Arial"), 8.0);
    // Callers pass only the horizontal part; the top alignment is added here.
    texto->setAlignment(alinhamento | Qt::AlignTop);
    return texto;
}

} // namespace

TRelatorioInconsistencia::TRelatorioInconsistencia(QObject* parent)
    : report::Report(parent)
{
    setObjectName(QStringLiteral("Relatorio"));
    // Must stay a reference: on a copy, the settings below would not reach the report.
    report::PageSetup& folha = pageSetup();
    folha.paperMm = QSizeF(210.079, 296.863);
    folha.orientation = report::PageSetup::Orientation::Portrait;
    // Left, top, right, bottom. Between the side margins remain 210.079 - 6.35 - 6.35 = 197.379
    // mm, and the title's right edge, 99.748 + 97.102 = 196.850, stays just inside.
    folha.marginsMm = QMarginsF(6.35, 6.35, 6.35, 19.05);

    report::Band* cabecalho = pageHeader();
    cabecalho->setHeight(38.100);
    report::Label* titulo = cabecalho->addLabel(QStringLiteral("Label_Titulo"),
                                                QStringLiteral("Relação Inconsistências Contabilização"),
                                                QRectF(99.748, 11.377, 97.102, kAltura14));
    titulo->setFont(QStringLiteral("Arial"), 14.0, true);
    titulo->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Regua(cabecalho, QStringLiteral("Line_Titulo"), 0.265, 18.256);
    // This caption and the one for the period end at the same point, 0.794 + 14.023 and 2.117 +
    // 12.700 both being 14.817, so the two values can start together at 15.610.
    Texto(cabecalho, QStringLiteral("Label_TituloEmpresa"), QStringLiteral("Empresa:"),
          QRectF(0.794, 20.638, 14.023, kAltura9), 9.0, true);
    // The dash is what prints until another text is set.
    Label_Empresa = Texto(cabecalho, QStringLiteral("Label_Empresa"), QStringLiteral("-"),
                          QRectF(15.610, 20.638, 113.242, kAltura9), 9.0, true);
    Texto(cabecalho, QStringLiteral("Label_TituloPeriodo"), QStringLiteral("Período:"),
          QRectF(2.117, 25.400, 12.700, kAltura9), 9.0, true);
    Label_Periodo = Texto(cabecalho, QStringLiteral("Label_Periodo"), QStringLiteral("-"),
                          QRectF(15.610, 25.400, 67.733, kAltura9), 9.0, true);
    Regua(cabecalho, QStringLiteral("Line_Filtros"), 0.0, 32.808);
    // Column titles as a table, so that one loop gives them all the same height and font. The
    // texts are UTF-8 literals with accents, hence fromUtf8 below.
    const struct
    {
        const char* nome;
        const char* texto;
        double esquerda;
        double largura;
    } titulos[] = {
        {"Label_ColunaEmpresa", "Empresa", 0.794, 11.113},
        {"Label_ColunaData", "Data", 13.229, 5.821},
        {"Label_ColunaChave", "Chave", 40.217, 8.202},
        {"Label_ColunaEspecie", "Espécie", 49.477, 10.054},
        {"Label_ColunaDocumento", "Documento", 86.519, 14.288},
        {"Label_ColunaDescricao", "Descrição", 107.950, 12.965},
    };
    // At 33.338 with a height of 3.440 the titles end at 36.778, above the rule at 37.306; a
    // larger font would need that rule moved.
    for (const auto& coluna : titulos) {
        Texto(cabecalho, QString::fromUtf8(coluna.nome), QString::fromUtf8(coluna.texto),
              QRectF(coluna.esquerda, 33.338, coluna.largura, kAltura8), 8.0);
    }
    Regua(cabecalho, QStringLiteral("Line_Colunas"), 0.0, 37.306);

    report::Band* linha = detail();
    linha->setHeight(3.704);
    Campo(linha, QStringLiteral("CODIGO_EMPRESA"), 0.529, 11.113, Qt::AlignRight);
    Campo(linha, QStringLiteral("DATA"), 13.229, 16.933);
    // Aligned right under its title: 30.956 + 17.463 and 40.217 + 8.202 both end at 48.419. Moving
    // one means moving the other.
    Campo(linha, QStringLiteral("CHAVE"), 30.956, 17.463, Qt::AlignRight);
    Campo(linha, QStringLiteral("ESPECIE"), 49.213, 35.983);
    Campo(linha, QStringLiteral("DOCUMENTO"), 86.519, 20.638);
    // The only column that wraps, because an error description can be longer than its 85.461 mm.
    Campo(linha, QStringLiteral("DESCRICAO_ERRO"), 107.950, 85.461)->setWordWrap(true);

    report::Band* rodape = pageFooter();
    rodape->setHeight(5.027);
    Regua(rodape, QStringLiteral("Line_Rodape"), 0.0, 0.0);
    // Shared by all footer texts: 0.529 + 3.969 = 4.498, which fits the band's 5.027 and leaves a
    // gap under the rule at its top.
    const double topo = 0.529;
    Texto(rodape, QStringLiteral("Label_Sistema"), QStringLiteral("Norva - Sistemas Corporativos - RB"),
          QRectF(0.0, topo, 52.652, kAltura9), 9.0);
    Texto(rodape, QStringLiteral("Label_Emissao"), QStringLiteral("Emissão:"),
          QRectF(138.377, topo, 14.023, kAltura9), 9.0);
    report::SystemText* emissao = rodape->addSystemText(QStringLiteral("SystemText_Emissao"),
                                                        report::SystemText::Kind::PrintDateTime,
                                                        QRectF(153.723, topo, 16.404, kAltura9));
    emissao->setFont(QStringLiteral("Arial"), 9.0);
    // The item holds date and time, and the format decides what is printed of them. The setting is
    // read here, while the report is being built.
    emissao->setDisplayFormat(formatSettings().shortDateFormat);
    Texto(rodape, QStringLiteral("Label_Pagina"), QStringLiteral("Pag.:"),
          QRectF(178.859, topo, 7.408, kAltura9), 9.0);
    // Ends at 194.998 + 1.852 = 196.850, the same right edge as the title in the header.
    report::SystemText* numero = rodape->addSystemText(QStringLiteral("SystemText_Pagina"),
                                                       report::SystemText::Kind::PageNumber,
                                                       QRectF(194.998, topo, 1.852, kAltura9));
    numero->setFont(QStringLiteral("Arial"), 9.0);
    numero->setAlignment(Qt::AlignRight | Qt::AlignTop);
}
