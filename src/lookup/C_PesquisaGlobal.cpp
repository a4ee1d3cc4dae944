/*
 * Runs a lookup over a statement the caller has put into the query. Showing the window opens the
 * query, after binding the search pattern when WordSearch is set; Pesquisar() binds a new pattern
 * and reopens it. Confirming copies the whole row into Results before the base class closes the
 * query, so GetResults() works after Open() has returned. A click on a column header rewrites the
 * statement to change its order and falls back to the previous one if that fails. WordSearch and
 * ResultField have to be set before Open().
 */
#include "lookup/C_PesquisaGlobal.h"

#include "lookup/ClausulaSql.h"
#include "lookup/GradePesquisa.h"
#include "lookup/MapaTeclas.h"
#include "lookup/ModeloConsulta.h"
#include "lookup/OrdenaTexto.h"
#include "platform/db/query.h"
#include "platform/ui/abort.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/guard.h"
#include "platform/ui/messageboxes.h"

#include <QAction>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <stdexcept>

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace {

QRadioButton* criaModo(QWidget* pai, const char* nome, const QString& texto, const QString& dica)
{
    auto* modo = new QRadioButton(texto, pai);
    modo->setObjectName(QString::fromLatin1(nome));
    modo->setToolTip(dica);
    return modo;
}

} // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* owner)
    : TBasePesquisa(owner, QStringLiteral("F_PesquisaGlobal"))
{
    m_painel = new QWidget(this);
    m_painel->setObjectName(QStringLiteral("Panel_Pesquisa"));
    auto* grade = new QGridLayout(m_painel);
    E_Pesquisa = new QLineEdit(QStringLiteral("%"), m_painel);
    E_Pesquisa->setObjectName(QStringLiteral("E_Pesquisa"));
    B_Pesquisar = new QPushButton(QStringLiteral("&Pesquisar"), m_painel);
    B_Pesquisar->setObjectName(QStringLiteral("B_Pesquisar"));
    // In a dialog a QPushButton is auto-default, so Return could click it; turning that off leaves
    // Return to the key tables.
    B_Pesquisar->setAutoDefault(false);
    auto* rotulo = new QLabel(QStringLiteral("Modo de Pesquisa:"), m_painel);
    RB_Conteudo = criaModo(m_painel, "RB_Conteudo", QStringLiteral("Conteúdo"),
                           QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    RB_Iniciado = criaModo(m_painel, "RB_Iniciado", QStringLiteral("Iniciado por"),
                           QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RB_Finalizado = criaModo(m_painel, "RB_Finalizado", QStringLiteral("Finalizado por"),
                             QStringLiteral("Considera o final do campo para executar a pesquisa"));
    // Radio buttons with the same parent exclude each other, so exactly one mode is checked from
    // here on.
    RB_Conteudo->setChecked(true);
    grade->addWidget(E_Pesquisa, 0, 0, 1, 3);
    grade->addWidget(B_Pesquisar, 0, 3);
    grade->addWidget(rotulo, 1, 0, 1, 4);
    grade->addWidget(RB_Conteudo, 2, 0);
    grade->addWidget(RB_Iniciado, 2, 1);
    grade->addWidget(RB_Finalizado, 2, 2);
    InserePainel(m_painel);

    // This generation's keys act on the grid only; the panel keeps Esc and F3 to itself.
    const TBusca busca{"Pesquisar1", QStringLiteral("&Pesquisar"), "Localizar1",
                       QStringLiteral("&Localizar")};
    m_pesquisarF3 = LigaAcoes(m_grade, m_painel, busca, [this] { Pesquisar(); });
    // Must follow LigaAcoes(), which has just set up the keys. These two entries carry no action,
    // so Esc and F3 bound to the grid do not cancel or search from the panel.
    m_teclas->Liga(m_painel, Qt::Key_Escape, nullptr);
    m_teclas->Liga(m_painel, Qt::Key_F3, nullptr);

    ui::connectGuarded(B_Pesquisar, &QPushButton::clicked, this, [this] { Pesquisar(); });
    // The header reports the clicked section's logical index, which serves directly as the column
    // number.
    ui::connectGuarded(m_grade->horizontalHeader(), &QHeaderView::sectionClicked, this,
                       [this](int coluna) { OrdenaPorColuna(m_grade, coluna); });
    ui::connectGuarded(m_grade, &QTableView::doubleClicked, this, [this] { B_OK->click(); });

    resize(426, 336);
}

QVariant TF_PesquisaGlobal::Open()
{
    // ResultField counts from 1 and Executa() from 0, so the default 1 reads column 0. The
    // callback runs only on acceptance.
    return Executa(ResultField - 1, [this] {
        const int linha = m_grade->LinhaAtual();
        // Sized anew for each confirmed row, since the next statement may have another number of
        // columns.
        Results.resize(static_cast<std::size_t>(m_query->fieldCount()));
        for (int i = 0; i < m_query->fieldCount(); ++i)
            Results[static_cast<std::size_t>(i)] = m_query->value(linha, i);
    });
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    if (index < 1 || index > static_cast<int>(Results.size()))
        throw std::out_of_range("GetResults: index " + std::to_string(index) + " out of range");
    // Index 1 is Results[0]. Before the first confirmed row Results is empty, so every index
    // throws.
    return Results[static_cast<std::size_t>(index - 1)];
}

void TF_PesquisaGlobal::showEvent(QShowEvent* event)
{
    TBasePesquisa::showEvent(event);
    ui::runGuarded(this, [this] {
        // Set at each showing, because the same window can be opened with and without WordSearch.
        m_pesquisarF3->setEnabled(WordSearch);
        // Clears the text of the last search but not the mode, so the first pattern is "%%" for
        // Conteúdo and "%" for the other two.
        E_Pesquisa->clear();
        m_painel->setVisible(WordSearch);
        if (WordSearch) {
            E_Pesquisa->setFocus();
            // The parameter needs its value before the query opens below. Without WordSearch it is
            // not touched, as the statement may not have it.
            PreencheWordSearch();
        }
        ui::BusyCursor ocupado;
        m_grade->Recarrega([this] { m_query->open(); });
    });
}

void TF_PesquisaGlobal::PreencheWordSearch()
{
    const QString texto = TClausulaSql::Apara(
        TClausulaSql::AplicaCaixa(E_Pesquisa->text(), TClausulaSql::TCaixa::Maiusculas));
    const QString porcento = QStringLiteral("%");
    // For the text ANA the pattern is "%ANA%", with Iniciado "ANA%" and with Finalizado "%ANA".
    // Any % the user types stays in the text and is passed on with it.
    QString padrao = porcento + texto + porcento;
    if (RB_Iniciado->isChecked())
        padrao = texto + porcento;
    else if (RB_Finalizado->isChecked())
        padrao = porcento + texto;
    m_query->param(QStringLiteral("WordSearch")).setText(padrao);
}

void TF_PesquisaGlobal::Pesquisar()
{
    ui::BusyCursor ocupado;
    m_grade->Recarrega([this] {
        // The query is closed first so that the new pattern applies to a fresh run, all within one
        // reload of the grid.
        m_query->close();
        PreencheWordSearch();
        m_query->open();
    });
}

void OrdenaPorColuna(TGradePesquisa* grid, int coluna)
{
    // A data set that is null or not a db::Query gives null here and the click does nothing.
    auto* query = dynamic_cast<db::Query*>(grid->Modelo()->DataSet());
    if (query == nullptr || !query->isActive() || coluna < 0 || coluna >= query->fieldCount())
        return;
    // Statement and parameter values are both copied, as they are needed twice: to run the
    // rewritten text with the same values and to go back if it fails.
    const QStringList anterior = query->sql();
    const std::vector<db::Parameter> parametros = query->params();
    {
        // The inner block ends the busy cursor before the message box asks for a click.
        ui::BusyCursor ocupado;
        const QString novo = TOrdenaTexto::Reescreve(query->text() + QLatin1Char('\n'),
                                                     query->field(coluna).name());
        try {
            grid->Recarrega([&] {
                query->setSql(novo);
                // Put back after every setSql(), so the rows are reordered under the same search
                // pattern as before.
                query->assignParams(parametros);
                query->open();
            });
            // Success leaves here; the code below the block runs only after a std::exception.
            return;
        } catch (const std::exception&) {}
    }
    ui::messageBox(QStringLiteral("Erro no filtro!"), ui::Icon::Error, ui::Button::Ok);
    ui::BusyCursor ocupado;
    // Not caught here: if the previous statement fails as well, its own exception reaches the
    // caller in place of the abort.
    grid->Recarrega([&] {
        query->setSql(anterior);
        query->assignParams(parametros);
        query->open();
    });
    throw ui::Abort();
}
