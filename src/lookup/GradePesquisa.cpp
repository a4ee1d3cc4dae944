/*
 * Shows a query model as a grid and moves the data set's current row along with the grid's.
 * Recarrega wraps the closing and reopening of the set in a model reset, then selects the first
 * row and fits the columns. The fit runs again when the grid is shown, because the viewport's
 * width enters the calculation.
 */
#include "lookup/GradePesquisa.h"

#include "lookup/ModeloConsulta.h"
#include "platform/db/dataset.h"
#include "platform/ui/guard.h"

#include <QHeaderView>

TGradePesquisa::TGradePesquisa(TModeloConsulta* modelo, QWidget* parent)
    : QTableView(parent)
    , m_modelo(modelo)
{
    setModel(modelo);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid for the next control instead of walking from cell to cell.
    setTabKeyNavigation(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    // Content widths are measured over the first rows only, so a long result costs nothing.
    verticalHeader()->setResizeContentsPrecision(100);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // Must follow setModel, which creates the selection model connected here; another setModel
    // call would bring a new selection model without this link. The checks skip the notice of an
    // invalid current index and a set that is not open.
    ui::connectGuarded(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                       [this](const QModelIndex& atual) {
                           db::DataSet* dados = m_modelo->DataSet();
                           if (atual.isValid() && dados != nullptr && dados->isActive())
                               dados->setRow(atual.row());
                       });
}

void TGradePesquisa::Recarrega(const std::function<void()>& abre)
{
    m_modelo->IniciaRecarga();
    try {
        abre();
    } catch (...) {
        // The reset has to end on failure too, or the views would stay in the middle of it.
        m_modelo->TerminaRecarga();
        throw;
    }
    m_modelo->TerminaRecarga();
    // The reset has dropped the current index. With an empty result this call returns at once.
    VaiParaLinha(0);
    AjustaColunas();
}

int TGradePesquisa::LinhaAtual() const
{
    if (m_modelo->rowCount() == 0)
        return -1;
    const QModelIndex atual = currentIndex();
    // Rows without a current cell count as being on the first one.
    return atual.isValid() ? atual.row() : 0;
}

void TGradePesquisa::VaiParaLinha(int linha)
{
    if (linha < 0 || linha >= m_modelo->rowCount())
        return;
    // Keeps the current column and moves right past hidden ones, stopping at the last column at
    // the latest.
    int coluna = currentIndex().isValid() ? currentIndex().column() : 0;
    while (coluna < m_modelo->columnCount() - 1 && isColumnHidden(coluna))
        ++coluna;
    setCurrentIndex(m_modelo->index(linha, coluna));
    // Set directly as well, because currentRowChanged stays silent when the grid was already on
    // this row.
    if (m_modelo->DataSet() != nullptr)
        m_modelo->DataSet()->setRow(linha);
}

void TGradePesquisa::AjustaColunas()
{
    if (horizontalHeader()->sectionResizeMode(0) != QHeaderView::Interactive)
        return;
    int ocupada = 0;
    int ultimaTexto = -1;
    for (int coluna = 0; coluna < m_modelo->columnCount(); ++coluna) {
        if (isColumnHidden(coluna))
            continue;
        resizeColumnToContents(coluna);
        ocupada += columnWidth(coluna);
        if (!m_modelo->Numerica(coluna))
            ultimaTexto = coluna;
    }
    // With a viewport of 600 and columns of 100, 200 (text) and 150, 150 are left over and the
    // text column grows to 350. Without a text column, or with nothing left, the measured widths
    // stand.
    const int sobra = viewport()->width() - ocupada;
    if (ultimaTexto >= 0 && sobra > 0)
        setColumnWidth(ultimaTexto, columnWidth(ultimaTexto) + sobra);
}

void TGradePesquisa::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    // The grid's width is only known once the window is laid out.
    AjustaColunas();
}
