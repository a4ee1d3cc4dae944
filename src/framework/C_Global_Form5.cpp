/*
 * Builds the common frame of the dialogs: a tool bar panel on top of a vertical layout without
 * margins. The panel is created first, because the remaining members are pieces obtained from it.
 */
#include "framework/C_Global_Form5.h"

#include "framework/formstyle.h"
#include "framework/toolbarpanel.h"

#include <QVBoxLayout>

TF_Global_Form5::TF_Global_Form5(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , Panel_ToolBar(new framework::ToolBarPanel(this))
    , Panel_TopToolBar(Panel_ToolBar->topStrip())
    , ToolBar1(Panel_ToolBar->toolBar())
    , Panel_Separator_1(Panel_ToolBar->addSpacer(QStringLiteral("Panel_Separator_1"), 1, 26))
    , Bevel_Panel(Panel_ToolBar->bevel())
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    framework::applyFormStyle(this);
    setFixedSize(398, 210);

    // Keep this a QVBoxLayout, since TF_ProcessarContabilizacaoInconsistencia casts layout() to
    // that type when it adds its grid.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Controls that do not grow stay right under the tool bar; a grid that grows fills the rest.
    layout->setAlignment(Qt::AlignTop);
    layout->addWidget(Panel_ToolBar);
}

TF_Global_Form5::~TF_Global_Form5() = default;
