/*
 * Runs a caller's statement in a modal grid and returns one column of the row the user confirms,
 * with an optional panel to narrow the rows. Open wraps the statement with marker lines, runs it,
 * prepares the panel and hands over to Executa. Pesquisar then swaps the condition in that same
 * query and reopens it, so Open has to come first.
 */
#include "lookup/C_PesquisaGlobal2.h"

#include "lookup/ClausulaSql.h"
#include "lookup/EscolhaCaixa.h"
#include "lookup/GradePesquisa.h"
#include "lookup/ModeloConsulta.h"
#include "lookup/PainelPesquisa.h"
#include "platform/db/query.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/guard.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

namespace {

// A constant expression, not a QStringList: the dialog is built while the library loads,
// before the dynamically initialised objects of this file are sure to exist.
constexpr const char* operadores2[] = {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};

} // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* owner)
    : TBasePesquisa(owner, QStringLiteral("F_PesquisaGlobal2"))
{
    m_painel = new TPainelPesquisa(this, operadores2);
    B_Pesquisar = new QPushButton(QStringLiteral("&Pesquisar"), m_painel);
    B_Pesquisar->setObjectName(QStringLiteral("B_Pesquisar"));
    // Qt makes push buttons inside a dialog auto-default, so Enter pressed elsewhere could click
    // this one.
    B_Pesquisar->setAutoDefault(false);
    m_painel->AdicionaBotao(B_Pesquisar);
    InserePainel(m_painel);

    const TBusca busca{"Pesquisar1", QStringLiteral("&Pesquisar"), "Localizar1",
                       QStringLiteral("&Localizar")};

    // Kept because Open disables the action with the panel; otherwise it could start a search
    // whose fields are hidden.
    m_pesquisarF3 = LigaAcoes(this, m_painel, busca, [this] { Pesquisar(); });

    ui::connectGuarded(B_Pesquisar, &QPushButton::clicked, this, [this] { Pesquisar(); });
    ui::connectGuarded(m_grade->horizontalHeader(), &QHeaderView::sectionClicked, this,
                       [this](int coluna) { OrdenaPorTitulo(coluna); });
    ui::connectGuarded(m_grade, &QTableView::doubleClicked, this, [this] { B_OK->click(); });

    resize(705, 440);
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    m_grade->Recarrega([&] {
        m_query->setSql(TClausulaSql::Envolve(SQL, TClausulaSql::TEnvelope::Pesquisa));
        m_query->open();
    });

    const bool comPainel = Style == pgWordSearch;
    B_Pesquisar->setVisible(comPainel);
    m_painel->setVisible(comPainel);
    m_pesquisarF3->setEnabled(comPainel);
    // The names come from the result, so the list is filled after open(). Positions are 1-based:
    // DefaultOperator 1 gives index 0, "Contendo", and a 0 would give -1, which leaves a combo box
    // without a selection.
    if (comPainel) {
        m_painel->CB_Campo->clear();
        for (int i = 0; i < m_query->fieldCount(); ++i)
            m_painel->CB_Campo->addItem(m_query->field(i).name());
        m_painel->CB_Campo->setCurrentIndex(DefaultField - 1);
        m_painel->CB_Operador->setCurrentIndex(DefaultOperator - 1);
    }

    return Executa(ResultField - 1);
}

void TF_PesquisaGlobal2::showEvent(QShowEvent* event)
{
    TBasePesquisa::showEvent(event);
    // False when Open hid the panel; the focus then stays where the base class left it.
    if (m_painel->E_Pesquisa->isVisibleTo(this) && m_painel->E_Pesquisa->isEnabled())
        m_painel->E_Pesquisa->setFocus();
}

void TF_PesquisaGlobal2::Pesquisar()
{
    ui::BusyCursor ocupado;
    m_grade->Recarrega([this] {
        // Rewrites the statement and sets its parameter, so it must come before open().
        TClausulaSql::AplicaCondicao(*m_query, m_painel->CB_Campo->currentText(),
                                     m_painel->CB_Operador->currentText(), m_painel->RG_Caixa->Caixa(),
                                     m_painel->E_Pesquisa->text());
        m_query->open();
    });
}

void TF_PesquisaGlobal2::OrdenaPorTitulo(int coluna)
{
    OrdenaPelaColuna(coluna);
}
