#pragma once

#include <QAbstractTableModel>

namespace db {
class DataSet;
}

// Read-only table model over the rows a data set holds; values are read when the view
// asks for them, so a large result costs the view only what it shows.
class TModeloConsulta : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TModeloConsulta(QObject* parent = nullptr);

    db::DataSet* DataSet() const { return m_dataSet; }
    // Not owned; call inside a reset (TGradePesquisa::Recarrega) when the set changes.
    void SetDataSet(db::DataSet* dataSet) { m_dataSet = dataSet; }
    // The data set is open and column coluna of the view shows one of its columns.
    bool TemColuna(int coluna) const;
    // Column of the data set shown at column coluna of the view; -1 for none.
    virtual int ColunaFonte(int coluna) const { return coluna; }
    // Column coluna of the view shows numbers, drawn right-aligned.
    bool Numerica(int coluna) const;

    void IniciaRecarga() { beginResetModel(); }
    void TerminaRecarga() { endResetModel(); }
    // Tells the views that every value of the data set's column may have changed.
    void ValoresMudaram(int colunaFonte);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    // The value of the data set at the view's cell, as the view shows it.
    QVariant Texto(int linha, int coluna) const;

private:
    db::DataSet* m_dataSet = nullptr;
};
