#pragma once

#include <QWidget>

#include <cstddef>

class QComboBox;
class QGridLayout;
class QLineEdit;
class TEscolhaCaixa;

// The condition panel of the lookups, "Panel_Pesquisa": the column ("CB_Campo") and the
// operator ("CB_Operador") above the typed value ("E_Pesquisa"), the letter case choice
// ("RG_Caixa") at their right across every row.
class TPainelPesquisa : public QWidget
{
    Q_OBJECT

public:
    template <std::size_t N>
    TPainelPesquisa(QWidget* parent, const char* const (&operadores)[N])
        : TPainelPesquisa(parent, operadores, N)
    {}
    TPainelPesquisa(QWidget* parent, const char* const* operadores, std::size_t quantos);

    // Adds a row below the value, as wide as the column and the operator, and next after the
    // value in the tab order.
    void AdicionaLinha(QWidget* linha);
    // Puts a button at the right of the case choice, beside the value.
    void AdicionaBotao(QWidget* botao);

    QComboBox* const CB_Campo;
    QComboBox* const CB_Operador;
    QLineEdit* const E_Pesquisa;
    TEscolhaCaixa* const RG_Caixa;

private:
    QGridLayout* m_grade;
};
