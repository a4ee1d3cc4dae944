/*
 * Serves a data set's rows and fields to a view without keeping a copy. Each cell request passes
 * through ColunaFonte, which a derived model may override to rearrange columns, and TemColuna,
 * which turns a closed set or an unbound column into an empty answer. Replacing or reopening the
 * set belongs between IniciaRecarga and TerminaRecarga, so that views drop their old indexes.
 */
#include "lookup/ModeloConsulta.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/session.h"

#include <QFont>

TModeloConsulta::TModeloConsulta(QObject* parent)
    : QAbstractTableModel(parent)
{}

bool TModeloConsulta::TemColuna(int coluna) const
{
    if (m_dataSet == nullptr || !m_dataSet->isActive())
        return false;
    const int fonte = ColunaFonte(coluna);
    return fonte >= 0 && fonte < m_dataSet->fieldCount();
}

bool TModeloConsulta::Numerica(int coluna) const
{
    // TemColuna comes first because field() needs an open set and a valid column number.
    return TemColuna(coluna) && db::isNumeric(m_dataSet->field(ColunaFonte(coluna)).dataType());
}

void TModeloConsulta::ValoresMudaram(int colunaFonte)
{
    // Searches all view columns, since a derived model may show one source column at several
    // positions or at none. The row test avoids building an index for row -1.
    for (int coluna = 0; coluna < columnCount(); ++coluna) {
        if (ColunaFonte(coluna) == colunaFonte && rowCount() > 0)
            emit dataChanged(index(0, coluna), index(rowCount() - 1, coluna));
    }
}

int TModeloConsulta::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent yields 0.
    if (parent.isValid() || m_dataSet == nullptr)
        return 0;
    return m_dataSet->recordCount();
}

int TModeloConsulta::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || m_dataSet == nullptr || !m_dataSet->isActive())
        return 0;
    return m_dataSet->fieldCount();
}

QVariant TModeloConsulta::Texto(int linha, int coluna) const
{
    if (!TemColuna(coluna))
        return QVariant();
    const QVariant valor = m_dataSet->value(linha, ColunaFonte(coluna));
    // Only date-time values become text here, in the default session's format; other types go to
    // the view unchanged.
    if (valor.typeId() != QMetaType::QDateTime)
        return valor;
    return db::Session::defaultSession().dateTimeText(valor.toDateTime());
}

QVariant TModeloConsulta::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole)
        return Texto(index.row(), index.column());
    // An int, not the flags type: a type registered from the plug-in would outlive its unloading.
    if (role == Qt::TextAlignmentRole && Numerica(index.column()))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

QVariant TModeloConsulta::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers get nothing from the model, nor do columns without a source.
    if (orientation != Qt::Horizontal || !TemColuna(section))
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_dataSet->field(ColunaFonte(section)).displayName();
    if (role == Qt::FontRole) {
        QFont negrito;
        negrito.setBold(true);
        return negrito;
    }
    return QVariant();
}
