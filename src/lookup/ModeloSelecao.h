#pragma once

#include "lookup/ModeloConsulta.h"

#include <array>

namespace db {
class LocalCopy;
}

// The multi-select lookup's grid model: eleven fixed positions bound to columns of a
// local copy, position 0 a check box over the SEL column (edited in the copy only),
// position 10 the active flag, and inactive rows in red while the active filter is on.
class TModeloSelecao : public TModeloConsulta
{
    Q_OBJECT

public:
    static constexpr int Posicoes = 11;
    static constexpr int PosicaoSel = 0;
    static constexpr int PosicaoAtivo = 10;

    explicit TModeloSelecao(QObject* parent = nullptr);

    void SetCopia(db::LocalCopy* copia);
    // Unbinds every position.
    void LimpaLigacoes();
    // Binds a position to a column of the copy; throws std::out_of_range beyond the grid.
    void Liga(int posicao, int colunaFonte);
    int ColunaFonte(int posicao) const override;
    // Position 0 is the check box of each row.
    void SetMarcacao(bool marcacao) { m_marcacao = marcacao; }
    // Inactive rows (active flag other than "1") are drawn in red.
    void SetFiltroAtivo(bool filtroAtivo) { m_filtroAtivo = filtroAtivo; }
    // Writes SEL (0 or 1) of one row into the copy.
    void Marca(int linha, qint64 valor);
    qint64 Marcacao(int linha) const;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool Inativa(int linha) const;

    db::LocalCopy* m_copia = nullptr;
    std::array<int, Posicoes> m_ligacoes;
    bool m_marcacao = false;
    bool m_filtroAtivo = false;
};
