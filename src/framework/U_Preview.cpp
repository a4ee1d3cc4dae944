/*
 * Builds the report preview window and runs it modally for one report. Run creates the window and
 * calls Execute, which gives the report to the viewer, shows the window and waits in a local event
 * loop until it closes. Showing it moves the focus to the page box, and that first focus generates
 * the pages, with Executed keeping later focus changes from doing it again. From then on the page
 * box and the viewer follow each other: leaving the box or pressing Enter in it moves the viewer,
 * and a page change in the viewer is written back to the box.
 */
#include "framework/U_Preview.h"

#include "framework/NumEdit.h"
#include "framework/formstyle.h"
#include "framework/previewfind.h"
#include "framework/printdialog.h"
#include "framework/previewkeys.h"
#include "framework/previewpagenumber.h"
#include "framework/previewprogress.h"
#include "framework/previewzoom.h"
#include "platform/report/viewer.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/guard.h"

#include <QAction>
#include <QComboBox>
#include <QEventLoop>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kToolBarHeight = 55;
constexpr int kStatusHeight = 15;
// Starting width and lower limit of the page box; fitPageBox may widen it once the page count is
// known.
constexpr int kPageBoxWidth = 34;
constexpr int kZoomBoxWidth = 124;
constexpr QColor kNavy(0, 0, 128);

// Works on a copy, since palette() gives read-only access; the widget's other colour roles stay as
// they were.
void setColor(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

// A pointSize of 0 keeps the size the widget's font already has.
void setBold(QWidget* widget, int pointSize = 0)
{
    QFont font = widget->font();
    font.setBold(true);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    widget->setFont(font);
}

// Tool bar buttons never take the focus: it stays in the page box.
QToolButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(65, 50);
    setBold(button);
    setColor(button, QPalette::ButtonText, kNavy);
    return button;
}

// The icon comes from the parent's style, so parent must not be null.
QToolButton* makeSpeedButton(QWidget* parent, const QString& name, QStyle::StandardPixmap glyph,
                             const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(25, 25);
    return button;
}

// The panel gets its layout here because setUpPageBox and setUpZoomBox add their controls through
// panel->layout().
QGroupBox* makePanel(QWidget* parent, const QString& name, const QString& label)
{
    auto* panel = new QGroupBox(label, parent);
    panel->setObjectName(name);
    // At its natural width however wide the window: the tool bar's stretch takes the rest.
    panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setColor(panel, QPalette::WindowText, kNavy);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(1);
    return panel;
}

} // namespace

// Members are initialised in the order the header declares them, and this list depends on it:
// ToolBar1 and the panels come before the controls they hold, ppViewer1 before the Localizar that
// searches it, Localizar before the two widgets taken from it, and PopupMenu1 before the first
// addMenuItem. Moving a declaration in the header can make one of these read a pointer that is not
// set yet.
TF_Preview::TF_Preview(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , ToolBar1(new QWidget(this))
    , B_Sair(makeButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                        QStringLiteral("Fechar a janela")))
    , B_Imprime(makeButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                           QStringLiteral("Imprimir o relatório")))
    , ToolButton7(new QFrame(ToolBar1))
    , Panel2(makePanel(ToolBar1, QStringLiteral("Panel2"), QStringLiteral("Paginação")))
    , SpeedButton3(makeSpeedButton(Panel2, QStringLiteral("SpeedButton3"), QStyle::SP_MediaSkipBackward,
                                   QStringLiteral("Primeira página")))
    , SpeedButton4(makeSpeedButton(Panel2, QStringLiteral("SpeedButton4"), QStyle::SP_MediaSeekBackward,
                                   QStringLiteral("Página anterior")))
    , NumEdit1(new TNumEdit(Panel2))
    , SpeedButton5(makeSpeedButton(Panel2, QStringLiteral("SpeedButton5"), QStyle::SP_MediaSeekForward,
                                   QStringLiteral("Próxima página")))
    , SpeedButton6(makeSpeedButton(Panel2, QStringLiteral("SpeedButton6"), QStyle::SP_MediaSkipForward,
                                   QStringLiteral("Última página")))
    , Panel3(makePanel(ToolBar1, QStringLiteral("Panel3"), QStringLiteral("Zoom")))
    , AdrockComboBox1(new QComboBox(Panel3))
    , ppViewer1(new report::Viewer(this))
    , Localizar(new framework::PreviewFind(this, ppViewer1))
    , PanelLocalizar(Localizar->PanelLocalizar)
    , EditLocalizar(Localizar->EditLocalizar)
    , Panel1(new QFrame(this))
    , L_Status(new QLabel(QStringLiteral("..."), Panel1))
    , PopupMenu1(new QMenu(this))
    , Imprime1(addMenuItem(QStringLiteral("Imprime1"), QStringLiteral("Imprime"),
                           QKeySequence(Qt::CTRL | Qt::Key_P)))
    , N1(PopupMenu1->addSeparator())
    , Irparapgina1(addMenuItem(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
                               QKeySequence(Qt::CTRL | Qt::Key_G)))
    , Zoom1(addMenuItem(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z)))
    , N3(PopupMenu1->addSeparator())
    , Sair1(addMenuItem(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape)))
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    framework::applyFormStyle(this);
    resize(979, 692);

    setUpToolBar();
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    // Keys reach the viewer through the page box, whose key rules they follow.
    ppViewer1->setFocusPolicy(Qt::NoFocus);
    setUpStatusLine();
    layOut();
    setUpMenu();

    // The print dialog is the module's, so tests can script it.
    ppViewer1->setPrintDialog(framework::PrintDialog::forReport(this));
    // Lets eventFilter see the box's keys before the box does; the viewer's keys depend on it, as
    // the viewer takes no focus.
    NumEdit1->installEventFilter(this);
    // Connected last, so that no signal sent while the window is being built reaches a handler.
    connectControls();
}

void TF_Preview::setUpToolBar()
{
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(kToolBarHeight);
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));
    ToolButton7->setFrameShape(QFrame::VLine);
    ToolButton7->setFrameShadow(QFrame::Sunken);
    ToolButton7->setFixedSize(8, 50);
    setUpPageBox();
    setUpZoomBox();

    auto* tools = new QHBoxLayout(ToolBar1);
    // The margins leave 55 - 2 - 2 = 51 pixels of the bar's height, enough for the buttons and the
    // separator, which are 50 high.
    tools->setContentsMargins(0, 2, 0, 2);
    tools->setSpacing(0);
    // The casts give the braced list a single element type; a list of different pointer types
    // would not compile here. The order is the order on screen, from left to right.
    for (QWidget* control : {static_cast<QWidget*>(B_Sair), static_cast<QWidget*>(B_Imprime),
                             static_cast<QWidget*>(ToolButton7), static_cast<QWidget*>(Panel2),
                             static_cast<QWidget*>(Panel3), static_cast<QWidget*>(PanelLocalizar)})
        tools->addWidget(control);
    tools->addStretch();
}

void TF_Preview::setUpPageBox()
{
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setFixedWidth(kPageBoxWidth);
    setBold(NumEdit1, 10);
    NumEdit1->setAlignment(Qt::AlignCenter);
    // Page numbers are whole, so the box takes no decimals.
    NumEdit1->SetDecimals(0);
    NumEdit1->SetShowSeparator(true);
    NumEdit1->SetValue(1);
    for (QWidget* control : {static_cast<QWidget*>(SpeedButton3), static_cast<QWidget*>(SpeedButton4),
                             static_cast<QWidget*>(NumEdit1), static_cast<QWidget*>(SpeedButton5),
                             static_cast<QWidget*>(SpeedButton6)})
        Panel2->layout()->addWidget(control);
}

void TF_Preview::setUpZoomBox()
{
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    AdrockComboBox1->addItems(framework::PreviewZoom::items());
    // As wide as its longest item, so "Largura da Página" reads whole.
    AdrockComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    AdrockComboBox1->setMinimumWidth(kZoomBoxWidth);
    AdrockComboBox1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Panel3->layout()->addWidget(AdrockComboBox1);
}

void TF_Preview::setUpStatusLine()
{
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kStatusHeight);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    setBold(L_Status);
    setColor(L_Status, QPalette::WindowText, Qt::black);
    auto* status = new QHBoxLayout(Panel1);
    // With no margin above or below, the label gets the full 15 pixels of the line.
    status->setContentsMargins(4, 0, 4, 0);
    status->addWidget(L_Status);
}

// The tool bar, a sunken line under it, the pages and the status line, edge to edge.
void TF_Preview::layOut()
{
    auto* toolBarEdge = new QFrame(this);
    toolBarEdge->setFrameShape(QFrame::HLine);
    toolBarEdge->setFrameShadow(QFrame::Sunken);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(toolBarEdge);
    // The stretch factor gives the viewer the height that the tool bar and the status line, both
    // of fixed height, leave over.
    layout->addWidget(ppViewer1, 1);
    layout->addWidget(Panel1);
}

void TF_Preview::setUpMenu()
{
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1->setObjectName(QStringLiteral("N1"));
    N3->setObjectName(QStringLiteral("N3"));
    // With this policy a right click arrives as the signal connected below instead of a context
    // menu event. Its position is relative to the window, hence mapToGlobal, as popup expects
    // screen coordinates.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, PopupMenu1,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });
}

TF_Preview::~TF_Preview() = default;

// Runs inside the constructor's initialiser list, so it may use only PopupMenu1 and the base
// class. Items are appended, so the order of the calls, with the separators between them, is the
// order of the menu. eventFilter later finds the shortcuts by going through PopupMenu1's actions.
QAction* TF_Preview::addMenuItem(const QString& name, const QString& caption, const QKeySequence& shortcut)
{
    auto* item = new QAction(caption, this);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    PopupMenu1->addAction(item);
    // The shortcuts work with the menu closed.
    addAction(item);
    return item;
}

void TF_Preview::connectControls()
{
    using ui::connectGuarded;
    connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });
    connectGuarded(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(B_Imprime); });
    // The four page buttons act on the viewer directly; the page box catches up through
    // pageChanged.
    connectGuarded(SpeedButton3, &QToolButton::clicked, ppViewer1, &report::Viewer::firstPage);
    connectGuarded(SpeedButton4, &QToolButton::clicked, ppViewer1, &report::Viewer::priorPage);
    connectGuarded(SpeedButton5, &QToolButton::clicked, ppViewer1, &report::Viewer::nextPage);
    connectGuarded(SpeedButton6, &QToolButton::clicked, ppViewer1, &report::Viewer::lastPage);
    connectGuarded(NumEdit1, &TNumEdit::Enter, this, [this] { NumEdit1Enter(NumEdit1); });
    connectGuarded(NumEdit1, &TNumEdit::Exit, this, [this] { NumEdit1Exit(NumEdit1); });
    // activated is sent only when the user picks an item, so the setCurrentIndex in FormShow does
    // not reach this handler.
    connectGuarded(AdrockComboBox1, &QComboBox::activated, this,
                   [this] { AdrockComboBox1Change(AdrockComboBox1); });
    connectGuarded(ppViewer1, &report::Viewer::pageChanged, this, [this] { ppViewer1PageChange(ppViewer1); });
    connectGuarded(ppViewer1, &report::Viewer::statusChanged, this,
                   [this] { ppViewer1StatusChange(ppViewer1); });
    // click() does nothing on a disabled button, so the menu item and its shortcut obey the
    // button's state.
    connectGuarded(Imprime1, &QAction::triggered, this, [this] { B_Imprime->click(); });
    // Only moves the focus. The jump itself comes from NumEdit1Exit, when Enter is pressed or the
    // focus leaves the box.
    connectGuarded(Irparapgina1, &QAction::triggered, this,
                   [this] { NumEdit1->setFocus(Qt::ShortcutFocusReason); });
    connectGuarded(Zoom1, &QAction::triggered, this,
                   [this] { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); });
    connectGuarded(Sair1, &QAction::triggered, this, [this] { B_Sair->click(); });
    connectGuarded(Localizar, &framework::PreviewFind::statusChanged, this,
                   [this] { ppViewer1StatusChange(ppViewer1); });
    // Closing the window ends the walk through the pages at once.
    connect(this, &QDialog::finished, Localizar, &framework::PreviewFind::stop);
}

void TF_Preview::Run(QWidget* owner, report::Report* Report, TF_Preview** held)
{
    // Deferred, as the release may run inside the window's own handlers.
    const auto release = [held](TF_Preview* window) {
        // Cleared before the deletion is scheduled, so the caller's pointer is already null when
        // the window is destroyed.
        if (held)
            *held = nullptr;
        window->deleteLater();
    };
    // The deleter runs on a normal return and when Execute throws. If the constructor throws there
    // is no window to release, and held is left untouched.
    const std::unique_ptr<TF_Preview, decltype(release)> window(new TF_Preview(owner), release);
    if (held)
        *held = window.get();
    window->Execute(Report);
}

void TF_Preview::Execute(report::Report* Report)
{
    // Checked before anything is shown, so a missing report fails without the window appearing.
    if (!Report)
        throw std::invalid_argument("Nenhum relatório para visualizar");
    ppViewer1->setReport(Report);
    // The report may go before this window's deferred release: let go of it on the way out.
    struct Detach
    {
        report::Viewer* viewer;
        ~Detach() { viewer->setReport(nullptr); }
    } detach{ppViewer1};
    // Set while the window is still hidden: Qt applies a change of modality only at the next show.
    setWindowModality(Qt::ApplicationModal);
    setWindowState(windowState() | Qt::WindowMaximized);
    QEventLoop loop;
    // Connected before show(), because the window can already be closed while it is being shown. A
    // quit sent before exec has no effect, which is why visibility is tested afterwards.
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    // The first generation runs while the window shows and may see it closed already; a modal
    // loop started after that would wait on a hidden window for ever.
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
}

void TF_Preview::FormShow(QObject*)
{
    // Must be cleared before the focus is set below: NumEdit1Enter returns at once while it is
    // true, and the pages would not be generated for this showing.
    Executed = false;
    // The viewer starts at page width, the first item; setting the index runs no zoom.
    AdrockComboBox1->setCurrentIndex(0);
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::NumEdit1Enter(QObject*)
{
    if (Executed)
        return;
    // Set first: the focus may come back while the count lets events through.
    Executed = true;
    // On failure the flag goes back to false, so the next time the box gets the focus generation
    // is tried again. The exception goes on to the guard around the handler.
    try {
        ui::BusyCursor busy;
        ppViewer1->generate();
        // Has to follow generate(), since the width depends on the page count.
        fitPageBox();
    } catch (...) {
        Executed = false;
        throw;
    }
}

// Runs when the focus leaves the box and, through NumEdit1KeyDown, when Enter is pressed in it. If
// 99 is typed and the viewer ends on page 10, the box changes to 10. While the viewer has no
// current page the box keeps its number.
void TF_Preview::NumEdit1Exit(QObject*)
{
    ppViewer1->gotoPage(framework::PreviewPageNumber::fromValue(NumEdit1->Value()));
    // A page outside the document leaves the viewer where it decided to go; the box follows.
    if (ppViewer1->currentPage() > 0)
        NumEdit1->SetValue(ppViewer1->currentPage());
}

bool TF_Preview::NumEdit1KeyDown(QObject* sender, QKeyEvent* key)
{
    // Key_Return is the main Enter key and Key_Enter the one on the keypad. The jump is made
    // without the focus leaving the box, and false lets the box receive the key as well.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        NumEdit1Exit(sender);
        return false;
    }
    // True makes eventFilter swallow the key, so a key that moved the viewer is not also handled
    // by the box.
    return framework::PreviewKeys::apply(*ppViewer1, *key);
}

void TF_Preview::fitPageBox()
{
    // Wide enough for the page count, separators included, so every page can be typed.
    NumEdit1->setFixedWidth(std::max(kPageBoxWidth, NumEdit1->WidthToFit(ppViewer1->pageCount())));
}

// The zoom is chosen by the item's text, not its index. The focus then returns to the page box,
// since the viewer's keys work only from there; Executed keeps that focus from generating the
// pages again.
void TF_Preview::AdrockComboBox1Change(QObject*)
{
    framework::PreviewZoom::apply(*ppViewer1, AdrockComboBox1->currentText());
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

// Replaces whatever the box holds, including a number still being typed.
void TF_Preview::ppViewer1PageChange(QObject*)
{
    NumEdit1->SetValue(ppViewer1->currentPage());
}

// Serves the status signals of both the viewer and the find. Both texts are read afresh each time,
// so it does not matter which one changed: "A" from the viewer and "B" from the find give "A  -
// B", and an empty find text leaves just "A".
void TF_Preview::ppViewer1StatusChange(QObject*)
{
    const QString found = Localizar->statusText();
    L_Status->setText(found.isEmpty() ? ppViewer1->statusText()
                                      : ppViewer1->statusText() + QStringLiteral("  -  ") + found);
}

void TF_Preview::B_ImprimeClick(QObject*)
{
    // The pages are built between the progress window's events: the find must not walk them.
    Localizar->stop();
    framework::PreviewProgress progress(this);
    // The callback holds a reference to the local progress window, so it may be called only until
    // print returns.
    ppViewer1->print([&progress](int written, int total) { progress.advance(written, total); });
}

// Closing a visible QDialog rejects it, which emits finished; that signal ends the loop in Execute
// and stops the find.
void TF_Preview::B_SairClick(QObject*)
{
    close();
}

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored. Running FormShow for those would reset the zoom list and generate the report again.
void TF_Preview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ui::runGuarded(this, [this] { FormShow(this); });
}

// Sees the page box's keys first. For a key press, true means the box never gets the key and false
// passes it on.
bool TF_Preview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != NumEdit1)
        return QDialog::eventFilter(watched, event);
    // Qt sends this event before a shortcut fires, and a widget that accepts it keeps the key for
    // itself. Returning true hides it from the box without accepting it, so the menu's shortcut
    // fires; for other keys the box decides.
    if (event->type() == QEvent::ShortcutOverride) {
        // The window's shortcuts win over the box's own (Ctrl+Z would undo).
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (QAction* item : PopupMenu1->actions())
            if (!item->shortcut().isEmpty() && item->shortcut() == pressed)
                return true;
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    bool handled = false;
    // A failed key is swallowed, as its handling ended there.
    if (!ui::runGuarded(this, [&] { handled = NumEdit1KeyDown(NumEdit1, key); }))
        return true;
    return handled;
}
