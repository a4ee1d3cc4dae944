/*
 * Serves grid cells straight from the data set and keeps no copy of the rows. ColunaFonte looks
 * the field up by name at each call, so a set reopened with its fields in another order still
 * shows them under the right titles. Reopening has to go through Recarrega, or attached views
 * would not learn that the rows changed.
 */
#include "errors/ModeloInconsistencia.h"

#include "platform/db/dataset.h"
#include "platform/db/session.h"

TModeloInconsistencia::TModeloInconsistencia(const db::DataSet& dados, std::vector<Coluna> colunas,
                                             QObject* parent)
    : QAbstractTableModel(parent)
    , m_dados(dados)
    , m_colunas(std::move(colunas))
{}

void TModeloInconsistencia::Recarrega(const std::function<void()>& abre)
{
    beginResetModel();
    try {
        abre();
    } catch (...) {
        // The reset has to end on failure too, or the views would stay in the middle of it.
        endResetModel();
        throw;
    }
    endResetModel();
}

int TModeloInconsistencia::ColunaFonte(int coluna) const
{
    if (!m_dados.isActive() || coluna < 0 || coluna >= columnCount())
        return -1;
    return m_dados.fieldIndex(m_colunas[static_cast<size_t>(coluna)].campo);
}

int TModeloInconsistencia::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : m_dados.recordCount();
}

int TModeloInconsistencia::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_colunas.size());
}

QVariant TModeloInconsistencia::data(const QModelIndex& index, int role) const
{
    // An invalid index has column -1, for which ColunaFonte returns -1, so asking before the
    // validity test does no harm.
    const int fonte = ColunaFonte(index.column());
    if (!index.isValid() || fonte < 0)
        return QVariant();
    const QVariant valor = m_dados.value(index.row(), fonte);
    const int tipo = valor.typeId();
    if (role == Qt::TextAlignmentRole) {
        // Only these two types count as numbers here; others, dates included, go to the left.
        const bool numero = tipo == QMetaType::LongLong || tipo == QMetaType::Double;
        return int((numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    if (tipo != QMetaType::QDateTime)
        return valor;
    return db::Session::defaultSession().dateTimeText(valor.toDateTime());
}

QVariant TModeloInconsistencia::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_colunas[static_cast<size_t>(section)].titulo;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QVariant();
}
