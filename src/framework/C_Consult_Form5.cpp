/*
 * Builds a consult dialog's tool bar and lets a grid be sorted by clicking its titles.
 * LigaCliqueTitulo ties a grid's header to CliqueTitulo, which finds the field behind the clicked
 * column, rewrites the ORDER BY of the query and opens it again within the grid's reload. Of the
 * dialog's own buttons only B_Localiza is connected here; its base step commits the focused
 * control before a search.
 */
#include "framework/C_Consult_Form5.h"

#include "framework/focusstep.h"
#include "framework/orderbycolumn.h"
#include "framework/printdialog.h"
#include "framework/toolbarpanel.h"
#include "lookup/GradePesquisa.h"
#include "lookup/ModeloConsulta.h"
#include "platform/db/query.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/guard.h"

#include <QFrame>
#include <QHeaderView>
#include <QToolButton>
#include <stdexcept>

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent)
    : TF_Single_Form5(parent)
    , ToolButton1(Panel_ToolBar->addDivider(QStringLiteral("ToolButton1"), 8))
    , B_Localiza(Panel_ToolBar->addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                          QStringLiteral("Localiza um registro")))
    , b_detalhe(Panel_ToolBar->addButton(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                                         QStringLiteral("Exibir detalhes do item selecionado")))
    , b_imprime(Panel_ToolBar->addButton(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                                         QStringLiteral("Imprimir os dados da consulta")))
    , b_grafico(Panel_ToolBar->addButton(QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                                         QStringLiteral("Exibir o gráfico da consulta")))
    , PrintDialog1(new framework::PrintDialog(QStringLiteral("PrintDialog1"), this))
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));
    // Starts hidden, so a dialog that offers a chart has to show it.
    b_grafico->setVisible(false);
    ui::connectGuarded(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(B_Localiza); });
}

TF_Consult_Form5::~TF_Consult_Form5() = default;

void TF_Consult_Form5::B_LocalizaClick(QObject*)
{
    framework::leaveFocusedControl(this);
}

void TF_Consult_Form5::CliqueTitulo(TGradePesquisa& grid, int column)
{
    ui::BusyCursor busy;
    TModeloConsulta* model = grid.Modelo();
    // The cast also yields null when the data set is of another kind, and the click then ends in
    // an exception before anything is changed.
    auto* query = qobject_cast<db::Query*>(model->DataSet());
    if (!query)
        throw std::logic_error("A grade não mostra uma consulta que possa ser ordenada");
    // The displayed column is first translated to the model's source column, then to the field's
    // name. The name is taken before the SQL is replaced.
    const QString field = query->field(model->ColunaFonte(column)).name();
    grid.Recarrega([&] {
        query->setSql(framework::orderByColumn(query->sql(), field));
        query->open();
    });
}

void TF_Consult_Form5::LigaCliqueTitulo(TGradePesquisa& grid)
{
    // Holding the grid by reference works because the signal comes from the grid's own header.
    ui::connectGuarded(grid.horizontalHeader(), &QHeaderView::sectionClicked, this,
                       [this, &grid](int column) { CliqueTitulo(grid, column); });
}
