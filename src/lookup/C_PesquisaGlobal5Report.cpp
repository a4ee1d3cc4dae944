/*
 * Lets the user pick one or more rows of a wrapped statement and returns their result column as
 * text. The query's rows are copied into m_copia, and the model, the marks and the final picks
 * work on that copy. Open reads parametrosPesquisa, loads the rows, binds the columns and shows
 * the window, whose showEvent queues a first Localizar. That search reloads the copy with the
 * condition and the active filter, and may confirm by itself. After acceptance Open collects the
 * picks before it resets the parameters they depend on.
 */
#include "lookup/C_PesquisaGlobal5Report.h"

#include "lookup/ClausulaSql.h"
#include "lookup/EscolhaCaixa.h"
#include "lookup/GradePesquisa.h"
#include "lookup/ModeloSelecao.h"
#include "lookup/PainelPesquisa.h"
#include "platform/db/localcopy.h"
#include "platform/db/query.h"
#include "platform/ui/abort.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/guard.h"
#include "platform/ui/messageboxes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

// A constant expression: the dialog is built while the library loads.
constexpr const char* operadores[] = {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};

// Widths in pixels: the fixed mark column, and the least the first data column gets when columns
// are sized to their contents.
constexpr int larguraMarca = 41;
constexpr int larguraMinimaPrimeira = 50;

// The parent must already have its layout, since the new button is added to it here.
QToolButton* criaBotaoPlano(QWidget* pai, const char* nome, QStyle::StandardPixmap figura,
                            const QString& dica)
{
    auto* botao = new QToolButton(pai);
    botao->setObjectName(QString::fromLatin1(nome));
    botao->setIcon(pai->style()->standardIcon(figura));
    botao->setToolTip(dica);
    botao->setAutoRaise(true);
    pai->layout()->addWidget(botao);
    return botao;
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* owner)
    : TBasePesquisa(owner, QStringLiteral("F_PesquisaGlobal5Report"), new TModeloSelecao)
    , m_copia(std::make_unique<db::LocalCopy>())
{
    m_copia->setObjectName(QStringLiteral("Copia"));
    // The base was given a TModeloSelecao above, so this is the same model under its own type, not
    // a second one.
    m_selecao = static_cast<TModeloSelecao*>(m_modelo);
    m_selecao->SetCopia(m_copia.get());

    B_Localizar = AdicionaBotao("B_Localizar", QStringLiteral("&Localizar"),
                                QStringLiteral("Localiza um registro"));
    B_Localizar->setEnabled(false);

    m_painel = new TPainelPesquisa(this, operadores);
    // CriaPainelAtivo makes its widget a child of m_painel, so the panel has to exist first.
    m_painel->AdicionaLinha(CriaPainelAtivo());
    InserePainel(m_painel);
    CriaPainelSelecao();
    PintaGrade();

    const TBusca busca{"Localizar1", QStringLiteral("&Localizar"), "Localizar2", QStringLiteral("Localizar")};

    m_localizarF3 = LigaAcoes(this, m_painel->E_Pesquisa, busca, [this] { Localizar(); });

    ui::connectGuarded(B_Localizar, &QToolButton::clicked, this, [this] { Localizar(); });
    ui::connectGuarded(m_painel->E_Pesquisa, &QLineEdit::textChanged, this,
                       [this](const QString& texto) { B_Localizar->setEnabled(!texto.isEmpty()); });
    // The clicked signal fires on user action but not on setChecked, so showEvent can reset both
    // boxes without starting a search for each.
    ui::connectGuarded(CK_Ativos, &QCheckBox::clicked, this, [this] { Localizar(); });
    ui::connectGuarded(CK_Inativos, &QCheckBox::clicked, this, [this] { Localizar(); });
    // Goes through Confirma instead of straight to the OK button, because in multi-select mode the
    // row has to be marked first.
    ui::connectGuarded(m_grade, &QTableView::doubleClicked, this, [this] { Confirma(); });

    resize(526, 380);
    LimpaParametros();
}

QWidget* TF_PesquisaGlobal5Report::CriaPainelAtivo()
{
    Panel_Ativo = new QWidget(m_painel);
    Panel_Ativo->setObjectName(QStringLiteral("Panel_Ativo"));
    auto* ativos = new QHBoxLayout(Panel_Ativo);
    ativos->setContentsMargins(0, 0, 0, 0);
    CK_Ativos = new QCheckBox(QStringLiteral("Ativos"), Panel_Ativo);
    CK_Ativos->setObjectName(QStringLiteral("CK_Ativos"));
    CK_Ativos->setChecked(true);
    CK_Inativos = new QCheckBox(QStringLiteral("Inativos"), Panel_Ativo);
    CK_Inativos->setObjectName(QStringLiteral("CK_Inativos"));
    ativos->addWidget(CK_Ativos);
    ativos->addWidget(CK_Inativos);
    ativos->addStretch();
    return Panel_Ativo;
}

// The three buttons change the marks in the local copy through MarcaTodas. Open shows this panel
// in multi-select mode only.
void TF_PesquisaGlobal5Report::CriaPainelSelecao()
{
    Panel_Selecao = new QWidget(this);
    Panel_Selecao->setObjectName(QStringLiteral("Panel_Selecao"));
    auto* selecao = new QHBoxLayout(Panel_Selecao);
    selecao->setContentsMargins(2, 2, 2, 2);
    QToolButton* todos = criaBotaoPlano(Panel_Selecao, "B_SelecionarTodos", QStyle::SP_DialogYesButton,
                                        QStringLiteral("Selecionar Todos"));
    QToolButton* nenhum = criaBotaoPlano(Panel_Selecao, "B_DesmarcarTodos", QStyle::SP_DialogNoButton,
                                         QStringLiteral("Desmarcar Todos"));
    QToolButton* inverte = criaBotaoPlano(Panel_Selecao, "B_InverterSelecao", QStyle::SP_BrowserReload,
                                          QStringLiteral("Inverter Seleção"));
    selecao->addStretch();
    m_layout->addWidget(Panel_Selecao);
    ui::connectGuarded(todos, &QToolButton::clicked, this, [this] { SelecionaTodos(); });
    ui::connectGuarded(nenhum, &QToolButton::clicked, this, [this] { DesmarcaTodos(); });
    ui::connectGuarded(inverte, &QToolButton::clicked, this, [this] { InverteSelecao(); });
}

// Marked rows in the firm's dark blue, whether the grid has the focus or not; titles centred.
void TF_PesquisaGlobal5Report::PintaGrade()
{
    QPalette cores = m_grade->palette();
    for (QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive}) {
        cores.setColor(grupo, QPalette::Highlight, QColor(10, 36, 106));
        cores.setColor(grupo, QPalette::HighlightedText, Qt::white);
    }
    m_grade->setPalette(cores);
    m_grade->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report()
{
    // Members are destroyed before the base class, so m_copia would go while the base may still
    // hold the model. Detaching it first keeps the model from reaching a copy that is gone.
    m_selecao->SetCopia(nullptr);
}

void TF_PesquisaGlobal5Report::LimpaParametros()
{
    // A fresh structure brings back the defaults written in its declaration, so a new parameter
    // needs no line here.
    parametrosPesquisa = TParametrosPesquisa();
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::optional<QStringList> escolhidos;
    try {
        TParametrosPesquisa& p = parametrosPesquisa;
        Panel_Selecao->setVisible(p.utilizaMultiplasSelecao);
        m_selecao->SetMarcacao(p.utilizaMultiplasSelecao);
        // Looks at the statement's text before it runs. The name is stored in the parameters so
        // that LigaColunas and Localizar work with the same column.
        if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QStringLiteral("ATIVO")))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        m_filtroAtivo = !p.nomeCampoAtivo.isEmpty();
        Panel_Ativo->setVisible(m_filtroAtivo);
        m_selecao->SetFiltroAtivo(m_filtroAtivo);
        MontaConsulta(TClausulaSql::Envolve(p.Sql, TClausulaSql::TEnvelope::Relatorio));
        B_Localizar->setVisible(true);
        m_painel->setVisible(true);
        m_localizarF3->setEnabled(true);
        // Has to come before the defaults are selected: it fills CB_Campo and takes SEL and the
        // flag out again. With SEL, CODIGO, NOME, ATIVO and DefaultField 2, the list is CODIGO,
        // NOME and index 1 selects NOME.
        LigaColunas();
        m_painel->CB_Campo->setCurrentIndex(p.DefaultField.toInt() - 1);
        m_painel->CB_Operador->setCurrentIndex(p.DefaultOperator.toInt() - 1);

        CentraSobreQuemAbriu();
        if (exec() == QDialog::Accepted) {
            escolhidos.emplace();
            // Reads the result column and the mode from the parameters, so they are reset only
            // afterwards.
            PreencheEscolhidos(*escolhidos);
            LimpaParametros();
        }
    } catch (const std::exception&) {
        LimpaParametros();
    }
    // Reached after acceptance, cancel and an absorbed failure alike; by now the picks are plain
    // text and no longer need the rows.
    FechaConsulta();
    return escolhidos;
}

void TF_PesquisaGlobal5Report::PreencheEscolhidos(QStringList& lista)
{
    const int coluna = parametrosPesquisa.ResultField.toInt();
    // Without marks the statement has no SEL column, so ResultField 1 is field 0. In multi-select
    // mode SEL is expected as field 0, so ResultField 1 is field 1 and is used below without
    // subtracting.
    if (!parametrosPesquisa.utilizaMultiplasSelecao) {
        m_copia->setRow(m_grade->LinhaAtual());
        lista.append(m_copia->field(coluna - 1).asString());
        return;
    }
    const int sel = m_selecao->ColunaFonte(TModeloSelecao::PosicaoSel);
    m_copia->first();
    // A single row counts as picked even when unmarked, because AplicaUmaLinha presses OK without
    // marking it.
    if (m_copia->recordCount() == 1) {
        lista.append(m_copia->field(coluna).asString());
        return;
    }
    // The picks follow the order of the rows in the copy, not the order in which they were marked.
    for (int linha = 0; linha < m_copia->recordCount(); ++linha) {
        m_copia->setRow(linha);
        if (m_copia->field(sel).asInteger() == 1)
            lista.append(m_copia->field(coluna).asString());
    }
}

// First load, without a condition. The copy is closed before the query changes and filled again
// once it has opened, an order Localizar repeats.
void TF_PesquisaGlobal5Report::MontaConsulta(const QStringList& linhas)
{
    m_grade->Recarrega([&] {
        m_copia->close();
        m_query->setSql(linhas);
        m_query->open();
        m_copia->copyFrom(*m_query);
    });
}

void TF_PesquisaGlobal5Report::LigaColunas()
{
    const TParametrosPesquisa& p = parametrosPesquisa;
    const bool multi = p.utilizaMultiplasSelecao;
    m_selecao->LimpaLigacoes();
    // The flag gets a position of its own, which AjustaGrade keeps hidden, in addition to its
    // ordinary one from the loop below.
    if (m_filtroAtivo)
        m_selecao->Liga(TModeloSelecao::PosicaoAtivo, m_query->fieldIndex(p.nomeCampoAtivo));
    m_painel->CB_Campo->clear();
    int ativo = -1;
    int sel = -1;
    for (int i = 0; i < m_query->fieldCount(); ++i) {
        const QString nome = m_query->field(i).name();
        m_painel->CB_Campo->addItem(nome);
        if (nome.toUpper() == p.nomeCampoAtivo)
            ativo = i;
        if (multi && nome.toUpper() == QStringLiteral("SEL"))
            sel = i;
        // Position 0 belongs to the marks. In multi-select mode SEL, CODIGO, NOME go to 0, 1, 2;
        // otherwise CODIGO, NOME go to 1, 2 and leave 0 free.
        m_selecao->Liga(multi ? i : i + 1, i);
    }
    if (ativo >= 0)
        m_painel->CB_Campo->removeItem(ativo);
    // Counted without the flag but still with SEL. SEL, CODIGO, NOME, ATIVO in multi-select mode
    // give 3, so positions 0 to 2 show. CODIGO, NOME, ATIVO in single mode give 2, and the first
    // hidden position is 3.
    const int n = m_painel->CB_Campo->count();
    m_primeiraOculta = multi ? n : n + 1;
    m_preenche = n <= 3;
    AjustaGrade();
    // Removed last, because the count above includes it. Its index was taken before the flag left
    // the list, so it relies on SEL standing ahead of the flag.
    if (sel >= 0)
        m_painel->CB_Campo->removeItem(sel);
}

// Works from the values LigaColunas stored, so Localizar can lay the grid out again after a reload
// without binding the columns anew.
void TF_PesquisaGlobal5Report::AjustaGrade()
{
    if (m_modelo->columnCount() == 0)
        return;
    QHeaderView* titulos = m_grade->horizontalHeader();
    const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
    for (int posicao = 0; posicao < TModeloSelecao::Posicoes; ++posicao) {
        const bool oculta = (posicao == TModeloSelecao::PosicaoSel && !multi) || posicao >= m_primeiraOculta
                            || posicao == TModeloSelecao::PosicaoAtivo;
        m_grade->setColumnHidden(posicao, oculta);
    }
    titulos->setSectionResizeMode(m_preenche ? QHeaderView::Stretch : QHeaderView::Interactive);
    // Must follow the call above, which sets the mode of the whole header and would undo this
    // exception.
    titulos->setSectionResizeMode(TModeloSelecao::PosicaoSel, QHeaderView::Fixed);
    m_grade->setColumnWidth(TModeloSelecao::PosicaoSel, larguraMarca);
    if (!m_preenche) {
        // Starts after the mark column, whose width is fixed, and stops before the flag's hidden
        // position.
        for (int posicao = 1; posicao < m_primeiraOculta && posicao < TModeloSelecao::PosicaoAtivo; ++posicao)
            m_grade->resizeColumnToContents(posicao);
        if (m_grade->columnWidth(1) < larguraMinimaPrimeira)
            m_grade->setColumnWidth(1, larguraMinimaPrimeira);
    }
    // Keeps the cell cursor off a hidden column.
    m_grade->VaiParaLinha(m_grade->LinhaAtual());
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent* event)
{
    TBasePesquisa::showEvent(event);
    m_painel->E_Pesquisa->setFocus();
    m_painel->E_Pesquisa->selectAll();
    // Set before the queued search runs, so that search starts with active rows only, combined
    // with whatever text the search field still holds.
    CK_Inativos->setChecked(false);
    CK_Ativos->setChecked(true);
    // Queued so that a search which confirms a single row closes a window already shown.
    QMetaObject::invokeMethod(
        this, [this] { ui::runGuarded(this, [this] { Localizar(); }); }, Qt::QueuedConnection);
}

void TF_PesquisaGlobal5Report::done(int result)
{
    TBasePesquisa::done(result);
    // On acceptance the parameters stay, since Open still needs them to read the picks.
    if (result != QDialog::Accepted)
        LimpaParametros();
}

void TF_PesquisaGlobal5Report::Localizar()
{
    // With neither box ticked LinhaAtivo would return no restriction, the same as with both, so
    // the search stops here.
    if (m_filtroAtivo && !CK_Ativos->isChecked() && !CK_Inativos->isChecked()) {
        ui::messageBox(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                       ui::Icon::Information, ui::Button::Ok);
        return;
    }
    {
        ui::BusyCursor ocupado;
        const TParametrosPesquisa& p = parametrosPesquisa;
        m_grade->Recarrega([&] {
            m_copia->close();
            // Starts again from the caller's statement because the flag line goes in at the end,
            // behind the ordering marker, where TrocaCondicao does not remove it. Kept lines would
            // pile up from search to search.
            m_query->setSql(TClausulaSql::Envolve(p.Sql, TClausulaSql::TEnvelope::Relatorio));
            TClausulaSql::AplicaCondicao(*m_query, m_painel->CB_Campo->currentText(),
                                         m_painel->CB_Operador->currentText(), m_painel->RG_Caixa->Caixa(),
                                         m_painel->E_Pesquisa->text());
            if (m_filtroAtivo) {
                // Begins with AND, so it needs the WHERE line that AplicaCondicao has just put in.
                // With only Ativos ticked and the column ATIVO it reads " AND ATIVO = 1 "; with
                // both ticked it is empty.
                m_query->addSql(TClausulaSql::LinhaAtivo(p.nomeCampoAtivo, CK_Ativos->isChecked(),
                                                         CK_Inativos->isChecked()));
            }
            m_query->open();
            m_copia->copyFrom(*m_query);
        });
        AjustaGrade();
    }
    AplicaUmaLinha();
}

void TF_PesquisaGlobal5Report::AplicaUmaLinha()
{
    const int linhas = m_copia->recordCount();
    // The first queued search comes through here too, so a statement with one row can close the
    // dialog without any user action. With no rows the dialog stays open.
    if (linhas == 1) {
        B_OK->click();
    } else if (linhas > 1) {
        m_grade->VaiParaLinha(0);
        // Leaves through Localizar to the connectGuarded or runGuarded wrapper that this class
        // puts around its calls.
        throw ui::Abort();
    }
}

void TF_PesquisaGlobal5Report::Confirma()
{
    if (!m_copia->isActive() || m_copia->isEmpty())
        return;
    // Adds the double-clicked row to those already marked; the earlier marks remain.
    if (parametrosPesquisa.utilizaMultiplasSelecao)
        m_selecao->Marca(m_grade->LinhaAtual(), 1);
    B_OK->click();
}

// Gives novo the present mark of each row and stores what it returns. The parameter is a plain
// function pointer, so the lambdas passed in cannot capture anything.
void TF_PesquisaGlobal5Report::MarcaTodas(qint64 (*novo)(qint64))
{
    if (!m_copia->isActive() || m_copia->isEmpty())
        return;
    // Restored after the loop, so the user stays on the same row after a change to the whole list.
    const int lembrada = m_grade->LinhaAtual();
    for (int linha = 0; linha < m_copia->recordCount(); ++linha)
        m_selecao->Marca(linha, novo(m_selecao->Marcacao(linha)));
    m_grade->VaiParaLinha(lembrada);
}

void TF_PesquisaGlobal5Report::SelecionaTodos()
{
    MarcaTodas([](qint64) -> qint64 { return 1; });
}

void TF_PesquisaGlobal5Report::DesmarcaTodos()
{
    MarcaTodas([](qint64) -> qint64 { return 0; });
}

void TF_PesquisaGlobal5Report::InverteSelecao()
{
    // A mark other than 0 counts as set and becomes 0.
    MarcaTodas([](qint64 atual) -> qint64 { return atual == 0 ? 1 : 0; });
}
