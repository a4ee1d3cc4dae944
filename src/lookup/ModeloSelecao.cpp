/*
 * Presents a local copy through a fixed set of grid positions, each bound to a source column or to
 * none. The base model reads every cell through the overridden ColunaFonte, so changing a binding
 * changes what a position shows. When marking is on, the first position trades its text for a
 * check box, whose state is read from and written to the copy itself. SetCopia and the bindings
 * change what the whole grid shows, so they belong inside a model reset.
 */
#include "lookup/ModeloSelecao.h"

#include "platform/db/localcopy.h"
#include "platform/ui/guard.h"

#include <QColor>

#include <stdexcept>

TModeloSelecao::TModeloSelecao(QObject* parent)
    : TModeloConsulta(parent)
{
    // The array has no initial values of its own; -1 means unbound.
    LimpaLigacoes();
}

void TModeloSelecao::SetCopia(db::LocalCopy* copia)
{
    // Kept beside the base's pointer because writing needs the LocalCopy type; both must name the
    // same set.
    m_copia = copia;
    SetDataSet(copia);
}

void TModeloSelecao::LimpaLigacoes()
{
    m_ligacoes.fill(-1);
}

void TModeloSelecao::Liga(int posicao, int colunaFonte)
{
    // Checked before the cast, which would turn a negative position into a huge index.
    if (posicao < 0 || posicao >= Posicoes)
        throw std::out_of_range("Grid index out of range: " + std::to_string(posicao));
    m_ligacoes[static_cast<std::size_t>(posicao)] = colunaFonte;
}

int TModeloSelecao::ColunaFonte(int posicao) const
{
    // Unlike Liga, an outside position is no error here: -1 makes the base treat it as an empty
    // column.
    if (posicao < 0 || posicao >= Posicoes)
        return -1;
    return m_ligacoes[static_cast<std::size_t>(posicao)];
}

void TModeloSelecao::Marca(int linha, qint64 valor)
{
    const int sel = ColunaFonte(PosicaoSel);
    // Without a copy or a bound SEL column the mark is dropped silently, and Marcacao reads 0.
    if (m_copia == nullptr || sel < 0)
        return;
    m_copia->setValue(linha, sel, valor);
    emit dataChanged(index(linha, PosicaoSel), index(linha, PosicaoSel));
}

qint64 TModeloSelecao::Marcacao(int linha) const
{
    const int sel = ColunaFonte(PosicaoSel);
    if (m_copia == nullptr || sel < 0)
        return 0;
    return m_copia->value(linha, sel).toLongLong();
}

int TModeloSelecao::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || DataSet() == nullptr || !DataSet()->isActive())
        return 0;
    // Fixed while the set is open, however many fields the copy has; unbound positions stay as
    // empty columns.
    return Posicoes;
}

bool TModeloSelecao::Inativa(int linha) const
{
    // An unbound or empty flag also differs from "1", so with the filter on such a row counts as
    // inactive.
    return m_filtroAtivo && Texto(linha, PosicaoAtivo).toString() != QStringLiteral("1");
}

QVariant TModeloSelecao::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const bool marca = m_marcacao && index.column() == PosicaoSel;
    switch (role) {
    case Qt::DisplayRole:
        // The SEL number is withheld so that it does not appear as text beside its check box.
        return marca ? QVariant() : Texto(index.row(), index.column());
    case Qt::CheckStateRole:
        if (!marca)
            return QVariant();
        return Marcacao(index.row()) == 1 ? Qt::Checked : Qt::Unchecked;
    case Qt::ForegroundRole:
        return Inativa(index.row()) ? QColor(255, 0, 0) : QColor(Qt::black);
    case Qt::TextAlignmentRole:
        return marca ? QVariant() : TModeloConsulta::data(index, role);
    default:
        return QVariant();
    }
}

bool TModeloSelecao::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !m_marcacao || index.column() != PosicaoSel || role != Qt::CheckStateRole)
        return false;
    // Qt::Checked is stored as 1 and other states as 0, matching the test for 1 in data.
    return ui::runGuarded(this, [&] { Marca(index.row(), value.toInt() == Qt::Checked ? 1 : 0); });
}

Qt::ItemFlags TModeloSelecao::flags(const QModelIndex& index) const
{
    Qt::ItemFlags comuns = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Checkable but not editable: a click toggles the box and no text editor opens.
    if (m_marcacao && index.column() == PosicaoSel)
        comuns |= Qt::ItemIsUserCheckable;
    return comuns;
}

QVariant TModeloSelecao::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    // Blank instead of the SEL field's name that the base would give.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_marcacao && section == PosicaoSel)
        return QString();
    return TModeloConsulta::headerData(section, orientation, role);
}
