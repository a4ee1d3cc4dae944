/*
 * Shows a caller's statement as a pick list that confirms itself once a search leaves one row.
 * Open wraps and runs the statement, prepares the search panel and enters the modal loop through
 * Executa. Localizar replaces the condition, reopens the query and lets AplicaUmaLinha act on the
 * row count. ROWID columns stay in the query and are only hidden, so field positions still count
 * them and a reload is followed by EscondeRowId.
 */
#include "lookup/C_PesquisaGlobal5.h"

#include "lookup/ClausulaSql.h"
#include "lookup/EscolhaCaixa.h"
#include "lookup/GradePesquisa.h"
#include "lookup/ModeloConsulta.h"
#include "lookup/PainelPesquisa.h"
#include "platform/db/query.h"
#include "platform/ui/abort.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/guard.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {

// A constant expression: the dialog is built while the library loads.
constexpr const char* operadores5[] = {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};

bool ehRowId(const QString& nome)
{
    return nome.toUpper() == QStringLiteral("ROWID");
}

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* owner)
    : TBasePesquisa(owner, QStringLiteral("F_PesquisaGlobal5"))
{
    B_Localizar = AdicionaBotao("B_Localizar", QStringLiteral("&Localizar"),
                                QStringLiteral("Localiza um registro"));
    // The search text starts empty; from here on textChanged keeps the button in step with it.
    B_Localizar->setEnabled(false);

    m_painel = new TPainelPesquisa(this, operadores5);
    InserePainel(m_painel);

    const TBusca busca{"Localizar1", QStringLiteral("&Localizar"), "Localizar2", QStringLiteral("Localizar")};

    m_localizarF3 = LigaAcoes(this, m_painel->E_Pesquisa, busca, [this] { Localizar(); });

    ui::connectGuarded(B_Localizar, &QToolButton::clicked, this, [this] { Localizar(); });
    ui::connectGuarded(m_painel->E_Pesquisa, &QLineEdit::textChanged, this,
                       [this](const QString& texto) { B_Localizar->setEnabled(!texto.isEmpty()); });
    ui::connectGuarded(m_grade->horizontalHeader(), &QHeaderView::sectionClicked, this,
                       [this](int coluna) { OrdenaPorTitulo(coluna); });
    ui::connectGuarded(m_grade, &QTableView::doubleClicked, this, [this] { B_OK->click(); });

    resize(540, 438);
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField)
{
    m_grade->Recarrega([&] {
        QStringList linhas = TClausulaSql::Envolve(SQL, TClausulaSql::TEnvelope::Pesquisa);
        const QString ordem = TClausulaSql::Apara(OrderField);
        // Envolve ends with the ordering marker, so the line appended here sits where
        // TrocaOrdenacao later replaces it. The trimmed text is quoted as one identifier:
        // OrderField names a single column, not a list.
        if (!ordem.isEmpty())
            linhas.append(TClausulaSql::LinhaOrdenacao(ordem));
        m_query->setSql(linhas);
        m_query->open();
    });
    EscondeRowId();

    const bool comPainel = Style == pgWordSearch;
    B_Localizar->setVisible(comPainel);
    m_painel->setVisible(comPainel);
    m_localizarF3->setEnabled(comPainel);
    // Read by showEvent, which runs inside Executa, so it is set before that call.
    m_estiloPesquisa = comPainel ? 1 : 0;
    if (comPainel) {
        m_painel->CB_Campo->clear();
        int rowId = -1;
        for (int i = 0; i < m_query->fieldCount(); ++i) {
            m_painel->CB_Campo->addItem(m_query->field(i).name());
            if (ehRowId(m_query->field(i).name()))
                rowId = i;
        }
        // Selected before ROWID leaves the list, because DefaultField counts it. With ROWID,
        // CODIGO, NOME and DefaultField 3, index 2 picks NOME; removing item 0 moves it to index
        // 1, still selected.
        m_painel->CB_Campo->setCurrentIndex(DefaultField - 1);
        if (rowId >= 0)
            m_painel->CB_Campo->removeItem(rowId);
        m_painel->CB_Operador->setCurrentIndex(DefaultOperator - 1);
    }

    return Executa(ResultField - 1);
}

void TF_PesquisaGlobal5::showEvent(QShowEvent* event)
{
    TBasePesquisa::showEvent(event);
    // Selecting the old text lets typing replace it. Without the panel the grid takes the focus.
    if (m_estiloPesquisa == 1) {
        m_painel->E_Pesquisa->setFocus();
        m_painel->E_Pesquisa->selectAll();
    } else {
        m_grade->setFocus();
    }
}

void TF_PesquisaGlobal5::Localizar()
{
    {
        // The inner block ends the busy cursor before AplicaUmaLinha closes the dialog or throws.
        ui::BusyCursor ocupado;
        m_grade->Recarrega([this] {
            TClausulaSql::AplicaCondicao(*m_query, m_painel->CB_Campo->currentText(),
                                         m_painel->CB_Operador->currentText(), m_painel->RG_Caixa->Caixa(),
                                         m_painel->E_Pesquisa->text());
            m_query->open();
        });
        EscondeRowId();
    }
    AplicaUmaLinha();
}

void TF_PesquisaGlobal5::AplicaUmaLinha()
{
    // No rows matches neither branch and leaves the dialog open with an empty grid. The throw
    // passes through Localizar, so code placed after a call to it does not run when two or more
    // rows remain.
    const int linhas = m_query->recordCount();
    if (linhas == 1) {
        B_OK->click();
    } else if (linhas > 1) {
        m_grade->VaiParaLinha(0);
        throw ui::Abort();
    }
}

void TF_PesquisaGlobal5::OrdenaPorTitulo(int coluna)
{
    if (OrdenaPelaColuna(coluna))
        EscondeRowId();
}

void TF_PesquisaGlobal5::EscondeRowId()
{
    // Sets the state both ways, so a column hidden for an earlier statement shows again when its
    // position now holds ordinary data.
    for (int i = 0; i < m_modelo->columnCount(); ++i)
        m_grade->setColumnHidden(i, ehRowId(m_query->field(i).name()));
    // Keeps the cell cursor off a hidden column.
    m_grade->VaiParaLinha(m_grade->LinhaAtual());
}
