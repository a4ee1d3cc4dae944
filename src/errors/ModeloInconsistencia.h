#pragma once

#include <QAbstractTableModel>

#include <functional>
#include <vector>

namespace db {
class DataSet;
}

// The inconsistency list as the grid shows it: one column per field it names, centred
// titles, dates in the module's short date format and numbers to the right.
class TModeloInconsistencia : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Coluna
    {
        QString titulo;
        QString campo;
    };

    // dados: not owned; outlives the model.
    TModeloInconsistencia(const db::DataSet& dados, std::vector<Coluna> colunas, QObject* parent = nullptr);

    // Runs abre (which closes and reopens the data set) inside a reset, so no view reads a
    // closed set; abre's failure propagates once the reset has ended.
    void Recarrega(const std::function<void()>& abre);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // Column of the data set shown at coluna; -1 while the set is closed or lacks the field.
    int ColunaFonte(int coluna) const;

    const db::DataSet& m_dados;
    std::vector<Coluna> m_colunas;
};
