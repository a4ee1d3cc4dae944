#pragma once

#include <QDialog>

class QFrame;

namespace framework {
class ToolBarPanel;
}

// Root of the module's dialog family: the white tool bar frame across the top. Descendants add
// their controls to layout(), a vertical box under the tool bar.
class TF_Global_Form5 : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);
    ~TF_Global_Form5() override;

    framework::ToolBarPanel* Panel_ToolBar;
    QWidget* Panel_TopToolBar;
    QWidget* ToolBar1;
    QWidget* Panel_Separator_1;
    QFrame* Bevel_Panel;
};
