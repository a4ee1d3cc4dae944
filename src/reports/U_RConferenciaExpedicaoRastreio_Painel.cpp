// The filter panel of the report window: every control at its fixed place, in the window's
// client coordinates, under the tool bar.
#include "reports/U_RConferenciaExpedicaoRastreio.h"

#include "framework/NumEdit.h"
#include "framework/toolbarpanel.h"
#include "reports/CampoData.h"
#include "reports/DescricaoFiltro.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace {

// Makes the panel's controls by kind, each named and placed.
class Formulario
{
public:
    explicit Formulario(QWidget* painel)
        : m_painel(painel)
    {}

    // Positions are in the window's client area, which the panel starts under the tool bar.
    template <typename Controle>
    Controle* poe(Controle* controle, const char* nome, int x, int y, int largura, int altura) const
    {
        controle->setObjectName(QString::fromLatin1(nome));
        // Only y is shifted, and only here. Callers must pass window coordinates as they stand;
        // taking the tool bar's height off beforehand would place the control too high.
        controle->setGeometry(x, y - framework::ToolBarPanel::panelHeight, largura, altura);
        return controle;
    }

    QLabel* rotulo(const char* nome, const QString& texto, int x, int y, int largura = 90) const
    {
        return poe(new QLabel(texto, m_painel), nome, x, y, largura, 13);
    }

    // A caption ending where the field it names begins.
    void titulo(const char* nome, const QString& texto, int y) const
    {
        // From 57 with the default width of 90, right-aligned text ends at 147, leaving a small
        // gap before the fields at 159 or 160.
        rotulo(nome, texto, 57, y)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    TNumEdit* numero(const char* nome, int x, int y, int largura = 68) const
    {
        auto* campo = poe(new TNumEdit(m_painel), nome, x, y, largura, 21);
        // Whole numbers without a thousands separator. The starting 0 is the same value a row gets
        // back when its check box is off.
        campo->SetDecimals(0);
        campo->SetShowSeparator(false);
        campo->SetValue(0);
        return campo;
    }

    QCheckBox* marca(const char* nome, const QString& texto, int y) const
    {
        return poe(new QCheckBox(texto, m_painel), nome, 41, y, 100, 17);
    }

    QToolButton* botao(const char* nome, int x, int y) const
    {
        auto* b = poe(new QToolButton(m_painel), nome, x, y, 20, 20);
        b->setAutoRaise(true);
        // Clicking the button leaves the focus where it was, and Tab doesn't stop on it; this is
        // why OrdenaTabulacao leaves the lookup buttons out.
        b->setFocusPolicy(Qt::NoFocus);
        b->setIcon(m_painel->style()->standardIcon(QStyle::SP_FileDialogContentsView));
        return b;
    }

    // The description of a filter's value: bold, navy.
    QLabel* descricao(const char* nome, CampoFiltro campo, int y) const
    {
        // Starts with the text for all values, which fits a filter that is still off. From 257 the
        // label runs to 480, clear of the buttons that end at 252.
        QLabel* label = rotulo(nome, DescricaoFiltro::de(campo).todos, 257, y, 223);
        // font() and palette() hand out the label's current values, so each is changed as a copy
        // and has to be set back to take effect.
        QFont negrito = label->font();
        negrito.setBold(true);
        label->setFont(negrito);
        QPalette cores = label->palette();
        cores.setColor(QPalette::WindowText, QColor(0, 0, 128));
        label->setPalette(cores);
        return label;
    }

    QDateEdit* data(const char* nome, int x) const
    {
        return poe(new CampoData(m_painel), nome, x, 109, 150, 21);
    }

private:
    // Becomes the Qt parent of the controls made here and deletes them with itself. The helper
    // owns nothing, so each Cria method can use a short-lived one.
    QWidget* m_painel;
};

} // namespace

// The order matters: the panel comes first because each control is parented to it, and
// OrdenaTabulacao comes last because it reads the pointers that the steps before it set.
void TF_RConferenciaExpedicaoRastreio::CriaPainel()
{
    m_painel = new QWidget(this);
    m_painel->setObjectName(QStringLiteral("Panel_Filtros"));
    // The height removed here matches the shift in poe, so the panel's bottom edge falls at 376 in
    // window coordinates, just below the status line, which ends at 368.
    m_painel->setFixedSize(535, 376 - framework::ToolBarPanel::panelHeight);
    layout()->addWidget(m_painel);

    const Formulario f(m_painel);
    f.titulo("Label_Empresa", QStringLiteral("Empresa"), 86);
    DBLookupComboBox1 = f.poe(new QComboBox(m_painel), "DBLookupComboBox1", 160, 82, 316, 21);
    f.titulo("Label_Periodo", QStringLiteral("Período"), 112);
    // The period row fits tightly: the first date covers 159 to 309, the "a" 312 to 322, and the
    // second date 324 to 474.
    dtInicial = f.data("dtInicial", 159);
    f.rotulo("Label_A", QStringLiteral("a"), 312, 113, 10);
    dtFinal = f.data("dtFinal", 324);

    CriaFiltros();
    CriaOpcao();
    // The run's status line along the bottom: empty but while the query runs.
    L_Status = f.rotulo("L_Status", QString(), 8, 355, 519);
    OrdenaTabulacao();
}

// Creates the five filter rows but connects nothing and leaves their enabled state alone. Four
// rows have a number, a lookup button and a description; Etiqueta has just the number.
void TF_RConferenciaExpedicaoRastreio::CriaFiltros()
{
    const Formulario f(m_painel);
    cbCliente = f.marca("cbCliente", QStringLiteral("Cliente"), 138);
    nEditCliente = f.numero("nEditCliente", 160, 136);
    bCliente = f.botao("bCliente", 231, 136);
    LabelCliente = f.descricao("LabelCliente", CampoFiltro::Cliente, 139);
    cbRomaneio = f.marca("cbRomaneio", QStringLiteral("Romaneio"), 163);
    nEditRomaneio = f.numero("nEditRomaneio", 160, 163);
    bRomaneio = f.botao("bRomaneio", 232, 165);
    LabelRomaneio = f.descricao("LabelRomaneio", CampoFiltro::Romaneio, 168);
    cbNotaSaida = f.marca("cbNotaSaida", QStringLiteral("Nota Saída"), 189);
    nEditNotaSaida = f.numero("nEditNotaSaida", 160, 189);
    bNotaSaida = f.botao("bNotaSaida", 232, 191);
    LabelNotaSaida = f.descricao("LabelNotaSaida", CampoFiltro::NotaSaida, 193);
    cbProduto = f.marca("cbProduto", QStringLiteral("Produto"), 218);
    nEditProduto = f.numero("nEditProduto", 160, 217);
    bProduto = f.botao("bProduto", 231, 216);
    LabelProduto = f.descricao("LabelProduto", CampoFiltro::Produto, 219);
    cbEtiqueta = f.marca("cbEtiqueta", QStringLiteral("Etiqueta"), 243);
    // With no button or description beside it, this field can be 173 wide and reach 333, across
    // the space the other rows use for theirs.
    nEditEtiqueta = f.numero("nEditEtiqueta", 160, 242, 173);
    nEditEtiqueta->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// The position of a caption in the list becomes its button's id, the number that the rest of the
// window uses for the option. Reordering the captions would change which layout each one selects.
void TF_RConferenciaExpedicaoRastreio::CriaOpcao()
{
    const Formulario f(m_painel);
    f.titulo("Label_Opcao", QStringLiteral("Opção"), 292);
    rgopcaoVisualizacao = f.poe(new QWidget(m_painel), "rgopcaoVisualizacao", 160, 265, 185, 55);
    auto* colunas = new QHBoxLayout(rgopcaoVisualizacao);
    colunas->setContentsMargins(0, 0, 0, 0);
    m_opcoes = new QButtonGroup(rgopcaoVisualizacao);
    int indice = 0;
    for (const QString& item : {QStringLiteral("Sintético"), QStringLiteral("Analítico")}) {
        auto* opcao = new QRadioButton(item, rgopcaoVisualizacao);
        opcao->setObjectName(QStringLiteral("rgopcaoVisualizacao_%1").arg(indice));
        // The increment comes after the name was built, so name and id agree:
        // rgopcaoVisualizacao_0 has id 0 and rgopcaoVisualizacao_1 has id 1.
        m_opcoes->addButton(opcao, indice++);
        colunas->addWidget(opcao);
    }
    // Has to follow the loop, since the button it selects must already be in the group.
    SetOpcaoVisualizacao(0);
}

void TF_RConferenciaExpedicaoRastreio::OrdenaTabulacao()
{
    QWidget* ordem[] = {
        DBLookupComboBox1, dtInicial,     dtFinal,       cbCliente,           nEditCliente,
        cbRomaneio,        nEditRomaneio, cbNotaSaida,   nEditNotaSaida,      cbProduto,
        nEditProduto,      cbEtiqueta,    nEditEtiqueta, m_opcoes->button(0), m_opcoes->button(1)};
    // Links neighbours from front to back, 14 links for 15 controls; the first puts dtInicial
    // after the company selector. Each link builds on the one before, so the sequence must be
    // kept.
    for (std::size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
}
