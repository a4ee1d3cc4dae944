/*
 * Lays out the condition controls in a grid: column and operator on top, the value below them, the
 * case choice to their right. Rows and a button can be added afterwards, and the case choice is
 * then stretched over the new height.
 */
#include "lookup/PainelPesquisa.h"

#include "lookup/EscolhaCaixa.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

namespace {

template <typename Controle>
Controle* cria(QWidget* pai, const char* nome)
{
    auto* controle = new Controle(pai);
    controle->setObjectName(QString::fromLatin1(nome));
    return controle;
}

} // namespace

// Members are created in their declaration order, which sets the initial tab order: column,
// operator, value, case choice.
TPainelPesquisa::TPainelPesquisa(QWidget* parent, const char* const* operadores, std::size_t quantos)
    : QWidget(parent)
    , CB_Campo(cria<QComboBox>(this, "CB_Campo"))
    , CB_Operador(cria<QComboBox>(this, "CB_Operador"))
    , E_Pesquisa(cria<QLineEdit>(this, "E_Pesquisa"))
    , RG_Caixa(new TEscolhaCaixa(this))
    , m_grade(new QGridLayout(this))
{
    setObjectName(QStringLiteral("Panel_Pesquisa"));
    for (std::size_t i = 0; i < quantos; ++i)
        CB_Operador->addItem(QString::fromLatin1(operadores[i]));
    m_grade->addWidget(CB_Campo, 0, 0);
    m_grade->addWidget(CB_Operador, 0, 1);
    m_grade->addWidget(E_Pesquisa, 1, 0, 1, 2);
    m_grade->addWidget(RG_Caixa, 0, 2, 2, 1);
    m_grade->setColumnStretch(0, 2);
    m_grade->setColumnStretch(1, 1);
}

void TPainelPesquisa::AdicionaLinha(QWidget* linha)
{
    // The first added row goes to row 2, after which the case choice spans 3 rows.
    const int fila = m_grade->rowCount();
    m_grade->addWidget(linha, fila, 0, 1, 2);
    // A widget's span cannot be changed in place, so it leaves the grid and returns with the new
    // one.
    m_grade->removeWidget(RG_Caixa);
    m_grade->addWidget(RG_Caixa, 0, 2, fila + 1, 1);
    // Made after the case choice, the row would come after it in the tab order.
    QWidget* anterior = E_Pesquisa;
    QList<QWidget*> controles = linha->findChildren<QWidget*>();
    // The row may itself be a single control that takes the focus, so it is tested along with its
    // descendants.
    controles.prepend(linha);
    for (QWidget* controle : controles) {
        if (controle->focusPolicy() & Qt::TabFocus) {
            setTabOrder(anterior, controle);
            // Chaining from the control just placed keeps the row's own order.
            anterior = controle;
        }
    }
}

void TPainelPesquisa::AdicionaBotao(QWidget* botao)
{
    m_grade->addWidget(botao, 1, 3);
}
