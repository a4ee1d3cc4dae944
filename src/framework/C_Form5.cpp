/*
 * Gives a dialog its closing and keyboard behaviour. The button, the menu entry and Esc all
 * converge on B_SairClick, since Sair1Click presses the button and keyPressEvent triggers Sair1.
 * Keys are first offered to FormKeyPress, which turns Enter into a step to the next control when
 * the Enter rule applies.
 */
#include "framework/C_Form5.h"

#include "framework/enterrule.h"
#include "framework/keypreview.h"
#include "framework/toolbarpanel.h"
#include "platform/ui/guard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

TF_Single_Form5::TF_Single_Form5(QWidget* parent)
    : TF_Global_Form5(parent)
    , B_Sair(Panel_ToolBar->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                      QStringLiteral("Fechar a tela")))
    , PopupMenu3(new QMenu(this))
    , Sair1(new QAction(QStringLiteral("&Sair"), this))
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Lifts the fixed size set by TF_Global_Form5; without this the dialog could not be resized,
    // neither by the next call nor by the user.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(398, 210);

    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    PopupMenu3->addAction(Sair1);
    // A shortcut works only for an action on a widget of the window, not on a hidden menu.
    addAction(Sair1);
    // The signal reports a position relative to the dialog, while a popup needs screen
    // coordinates.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, PopupMenu3,
            [this](const QPoint& position) { PopupMenu3->popup(mapToGlobal(position)); });

    new framework::KeyPreview(this, [this](QWidget* focused, QKeyEvent* key) { FormKeyPress(focused, key); });
    // B_SairClick is virtual and looked up at the click, so a descendant's override runs although
    // the connection is made here.
    ui::connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });
    ui::connectGuarded(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });

    FormCreate(this);
}

TF_Single_Form5::~TF_Single_Form5() = default;

void TF_Single_Form5::FormCreate(QObject*)
{
    // Lets the windows already on the screen repaint before this one builds.
    QCoreApplication::processEvents();
}

void TF_Single_Form5::FormKeyPress(QObject* sender, QKeyEvent* key)
{
    // The key is accepted to keep it from the focused control, and the focus moves on. Keys the
    // rule declines pass through untouched.
    if (framework::EnterRule::apply(qobject_cast<QWidget*>(sender), *key)) {
        key->accept();
        focusNextChild();
    }
}

void TF_Single_Form5::B_SairClick(QObject*)
{
    close();
}

void TF_Single_Form5::Sair1Click(QObject*)
{
    // Pressing the button rather than calling close means that a disabled B_Sair also blocks Esc
    // and the menu.
    B_Sair->click();
}

void TF_Single_Form5::keyPressEvent(QKeyEvent* event)
{
    // Esc that a control let through closes through B_Sair too, never by the dialog's reject.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        Sair1->trigger();
        return;
    }
    TF_Global_Form5::keyPressEvent(event);
}
