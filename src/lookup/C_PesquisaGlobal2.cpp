#include "lookup/C_PesquisaGlobal2.h"

#include "lookup/ClausulaSql.h"
#include "lookup/EscolhaCaixa.h"
#include "lookup/GradePesquisa.h"
#include "lookup/ModeloConsulta.h"
#include "platform/db/query.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/guard.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

namespace {

// A constant expression, not a QStringList: the dialog is built while the library loads,
// before the dynamically initialised objects of this file are sure to exist.
constexpr const char* operadores2[] = {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};

} // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* owner)
    : TBasePesquisa(owner, QStringLiteral("F_PesquisaGlobal2"))
{
    m_painel = new QWidget(this);
    m_painel->setObjectName(QStringLiteral("Panel_Pesquisa"));
    auto* grade = new QGridLayout(m_painel);
    CB_Campo = new QComboBox(m_painel);
    CB_Campo->setObjectName(QStringLiteral("CB_Campo"));
    CB_Operador = new QComboBox(m_painel);
    CB_Operador->setObjectName(QStringLiteral("CB_Operador"));
    for (const char* operador : operadores2)
        CB_Operador->addItem(QString::fromLatin1(operador));
    E_Pesquisa = new QLineEdit(m_painel);
    E_Pesquisa->setObjectName(QStringLiteral("E_Pesquisa"));
    RG_Caixa = new TEscolhaCaixa(m_painel);
    B_Pesquisar = new QPushButton(QStringLiteral("&Pesquisar"), m_painel);
    B_Pesquisar->setObjectName(QStringLiteral("B_Pesquisar"));
    B_Pesquisar->setAutoDefault(false);
    grade->addWidget(CB_Campo, 0, 0);
    grade->addWidget(CB_Operador, 0, 1);
    grade->addWidget(E_Pesquisa, 1, 0, 1, 2);
    grade->addWidget(RG_Caixa, 0, 2, 2, 1);
    grade->addWidget(B_Pesquisar, 1, 3);
    grade->setColumnStretch(0, 2);
    grade->setColumnStretch(1, 1);
    InserePainel(m_painel);

    const TBusca busca{"Pesquisar1", QStringLiteral("&Pesquisar"), "Localizar1",
                       QStringLiteral("&Localizar")};

    m_pesquisarF3 = LigaAcoes(this, m_painel, busca, [this] { Pesquisar(); });

    ui::connectGuarded(B_Pesquisar, &QPushButton::clicked, this, [this] { Pesquisar(); });
    ui::connectGuarded(m_grade->horizontalHeader(), &QHeaderView::sectionClicked, this,
                       [this](int coluna) { OrdenaPorTitulo(coluna); });
    ui::connectGuarded(m_grade, &QTableView::doubleClicked, this, [this] { B_OK->click(); });

    resize(705, 440);
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    m_grade->Recarrega([&] {
        m_query->setSql(TClausulaSql::Envolve(SQL, TClausulaSql::TEnvelope::Pesquisa));
        m_query->open();
    });

    const bool comPainel = Style == pgWordSearch;
    B_Pesquisar->setVisible(comPainel);
    m_painel->setVisible(comPainel);
    m_pesquisarF3->setEnabled(comPainel);
    if (comPainel) {
        CB_Campo->clear();
        for (int i = 0; i < m_query->fieldCount(); ++i)
            CB_Campo->addItem(m_query->field(i).name());
        CB_Campo->setCurrentIndex(DefaultField - 1);
        CB_Operador->setCurrentIndex(DefaultOperator - 1);
    }

    return Executa(ResultField - 1);
}

void TF_PesquisaGlobal2::showEvent(QShowEvent* event)
{
    TBasePesquisa::showEvent(event);
    if (E_Pesquisa->isVisibleTo(this) && E_Pesquisa->isEnabled())
        E_Pesquisa->setFocus();
}

void TF_PesquisaGlobal2::Pesquisar()
{
    ui::BusyCursor ocupado;
    m_grade->Recarrega([this] {
        TClausulaSql::AplicaCondicao(*m_query, CB_Campo->currentText(), CB_Operador->currentText(),
                                     RG_Caixa->Caixa(), E_Pesquisa->text());
        m_query->open();
    });
}

void TF_PesquisaGlobal2::OrdenaPorTitulo(int coluna)
{
    if (!m_query->isActive() || coluna < 0 || coluna >= m_query->fieldCount())
        return;
    const QString nome = m_query->field(coluna).name();
    ui::BusyCursor ocupado;
    m_grade->Recarrega([&] {
        QStringList linhas = m_query->sql();
        TClausulaSql::TrocaOrdenacao(linhas, nome);
        m_query->setSql(linhas);
        m_query->open();
    });
}
