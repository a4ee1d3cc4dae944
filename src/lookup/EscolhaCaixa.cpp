/*
 * Offers three radio buttons for the letter case and translates between the checked button and a
 * TCaixa value. The checked button is the only state, so a choice made by the user and one made
 * through SetCaixa read back alike.
 */
#include "lookup/EscolhaCaixa.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The parent must already have its layout, since the button is added through pai->layout().
QRadioButton* criaOpcao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* opcao = new QRadioButton(texto, pai);
    opcao->setObjectName(QString::fromLatin1(nome));
    pai->layout()->addWidget(opcao);
    return opcao;
}

} // namespace

TEscolhaCaixa::TEscolhaCaixa(QWidget* parent)
    : QGroupBox(parent)
{
    setObjectName(QStringLiteral("RG_Caixa"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(0);
    m_maiusculas = criaOpcao(this, "RB_Maiusculas", QStringLiteral("&Maiúsculas"));
    m_minusculas = criaOpcao(this, "RB_Minusculas", QStringLiteral("Mi&núsculas"));
    m_identico = criaOpcao(this, "RB_Identico", QStringLiteral("&Idêntico"));
    // Sibling radio buttons exclude one another, so checking one clears the others here and in
    // SetCaixa.
    m_maiusculas->setChecked(true);
}

TClausulaSql::TCaixa TEscolhaCaixa::Caixa() const
{
    if (m_minusculas->isChecked())
        return TClausulaSql::TCaixa::Minusculas;
    if (m_identico->isChecked())
        return TClausulaSql::TCaixa::Identico;
    // Also the answer when no button is checked.
    return TClausulaSql::TCaixa::Maiusculas;
}

void TEscolhaCaixa::SetCaixa(TClausulaSql::TCaixa caixa)
{
    switch (caixa) {
    case TClausulaSql::TCaixa::Maiusculas:
        m_maiusculas->setChecked(true);
        break;
    case TClausulaSql::TCaixa::Minusculas:
        m_minusculas->setChecked(true);
        break;
    case TClausulaSql::TCaixa::Identico:
        m_identico->setChecked(true);
        break;
    }
}
