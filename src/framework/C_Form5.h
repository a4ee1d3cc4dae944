#pragma once

#include "framework/C_Global_Form5.h"

class QAction;
class QKeyEvent;
class QMenu;
class QToolButton;

// Single-record dialog: the close button B_Sair, Esc closing through it and Enter moving from
// control to control.
class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT

public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

    // Sees every key before the focused control; the base applies the Enter rule. Accepting the
    // key swallows it.
    virtual void FormKeyPress(QObject* sender, QKeyEvent* key);
    virtual void B_SairClick(QObject* sender);
    // Clicks B_Sair, so Esc runs whatever B_Sair runs.
    void Sair1Click(QObject* sender);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate(QObject* sender);
};
