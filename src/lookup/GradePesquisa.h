#pragma once

#include <QTableView>

#include <functional>

class TModeloConsulta;

// The read-only grid of a lookup: whole rows selected, bold titles that take clicks and
// resizing, and a current row kept in step with the data set's current row.
class TGradePesquisa : public QTableView
{
    Q_OBJECT

public:
    // modelo: owned by the caller, outlives the grid or is its child.
    TGradePesquisa(TModeloConsulta* modelo, QWidget* parent = nullptr);

    TModeloConsulta* Modelo() const { return m_modelo; }

    // Runs abre (which closes and reopens the data set) inside a reset of the model, so
    // the grid never reads a closed set, then puts the cursor on the first row. abre's
    // failure propagates after the reset has ended.
    void Recarrega(const std::function<void()>& abre);
    // -1 when the grid shows no row.
    int LinhaAtual() const;
    void VaiParaLinha(int linha);
    // Each shown column as wide as its title and its widest value among the rows in view,
    // the last text column taking what is left of the grid's width.
    void AjustaColunas();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TModeloConsulta* m_modelo;
};
