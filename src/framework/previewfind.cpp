/*
 * Builds the find controls of a preview window and ties them to a search over the viewer's pages.
 * Typing starts a search, while the buttons, the shortcuts and Enter step between matches. The
 * search object's changed signal goes out again as statusChanged, after which the owner can ask
 * statusText() for the wording. Exceptions from these handlers end in the guard, and failures the
 * search reports by signal go to the same kind of handling.
 */
#include "framework/previewfind.h"

#include "platform/report/viewer.h"
#include "platform/report/viewersearch.h"
#include "platform/ui/guard.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QToolButton>

namespace framework {
namespace {

const QColor kNavy(0, 0, 128);

QToolButton* makeSpeedButton(QWidget* parent, const QString& name, QStyle::StandardPixmap glyph)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setAutoRaise(true);
    // Without focus of its own, a click on the button leaves the caret in the search box.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(25, 25);
    return button;
}

QAction* makeShortcut(QWidget* window, const QString& name, const QKeySequence& keys)
{
    auto* action = new QAction(window);
    action->setObjectName(name);
    action->setShortcut(keys);
    // An action's shortcut works only once the action is added to a widget; adding it to the
    // window makes it work wherever the focus is inside that window.
    window->addAction(action);
    return action;
}

} // namespace

// Members are initialised in the order they are declared, and the box and buttons take
// PanelLocalizar as their parent, so it has to stay declared before them. viewer is dereferenced
// here and must not be null.
PreviewFind::PreviewFind(QWidget* window, report::Viewer* viewer)
    : QObject(window)
    , PanelLocalizar(new QGroupBox(QStringLiteral("Localizar"), window))
    , EditLocalizar(new QLineEdit(PanelLocalizar))
    , B_LocalizarAnterior(
          makeSpeedButton(PanelLocalizar, QStringLiteral("B_LocalizarAnterior"), QStyle::SP_ArrowUp))
    , B_LocalizarProxima(
          makeSpeedButton(PanelLocalizar, QStringLiteral("B_LocalizarProxima"), QStyle::SP_ArrowDown))
    , Localizar1(makeShortcut(window, QStringLiteral("Localizar1"), QKeySequence(Qt::CTRL | Qt::Key_F)))
    , LocalizarProxima1(makeShortcut(window, QStringLiteral("LocalizarProxima1"), QKeySequence(Qt::Key_F3)))
    , LocalizarAnterior1(
          makeShortcut(window, QStringLiteral("LocalizarAnterior1"), QKeySequence(Qt::SHIFT | Qt::Key_F3)))
    , Localizador(new report::ViewerSearch(*viewer, this))
{
    setObjectName(QStringLiteral("PreviewFind"));
    PanelLocalizar->setObjectName(QStringLiteral("PanelLocalizar"));
    QPalette palette = PanelLocalizar->palette();
    palette.setColor(QPalette::WindowText, kNavy);
    PanelLocalizar->setPalette(palette);
    EditLocalizar->setObjectName(QStringLiteral("EditLocalizar"));
    EditLocalizar->setToolTip(QStringLiteral(
        "Localizar um texto nas páginas do relatório (Ctrl+F; F3 próxima, Shift+F3 anterior)"));
    B_LocalizarAnterior->setToolTip(QStringLiteral("Ocorrência anterior (Shift+F3)"));
    B_LocalizarProxima->setToolTip(QStringLiteral("Próxima ocorrência (F3)"));
    EditLocalizar->setClearButtonEnabled(true);
    // Room for 18 zeros in the box's own font, so the width follows the font size.
    EditLocalizar->setMinimumWidth(EditLocalizar->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 18);
    auto* layout = new QHBoxLayout(PanelLocalizar);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(1);
    layout->addWidget(EditLocalizar);
    layout->addWidget(B_LocalizarAnterior);
    layout->addWidget(B_LocalizarProxima);
    // Needed for eventFilter() to see Enter before the line edit does.
    EditLocalizar->installEventFilter(this);
    connectControls(window);
}

void PreviewFind::connectControls(QWidget* window)
{
    using ui::connectGuarded;
    // The clear button also changes the text, so find() is called with an empty string too.
    connectGuarded(EditLocalizar, &QLineEdit::textChanged, this,
                   [this](const QString& text) { Localizador->find(text); });
    connectGuarded(B_LocalizarProxima, &QToolButton::clicked, Localizador, &report::ViewerSearch::findNext);
    connectGuarded(B_LocalizarAnterior, &QToolButton::clicked, Localizador,
                   &report::ViewerSearch::findPrevious);
    connectGuarded(LocalizarProxima1, &QAction::triggered, Localizador, &report::ViewerSearch::findNext);
    connectGuarded(LocalizarAnterior1, &QAction::triggered, Localizador, &report::ViewerSearch::findPrevious);
    connectGuarded(Localizar1, &QAction::triggered, this, [this] {
        EditLocalizar->setFocus(Qt::ShortcutFocusReason);
        // With the old text selected, typing replaces it.
        EditLocalizar->selectAll();
    });
    connect(Localizador, &report::ViewerSearch::changed, this, &PreviewFind::statusChanged);
    // A page that fails to build ends the search; the failure goes where every other goes.
    connect(Localizador, &report::ViewerSearch::failed, window,
            [window](std::exception_ptr error) { ui::handleException(window, error); });
}

// Makes Enter step to the next match and Shift+Enter to the previous one. Returning true ends the
// key here; a line edit would otherwise let it travel on to the window, where a dialog presses its
// default button.
bool PreviewFind::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != EditLocalizar || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // An exception must not pass through Qt's event delivery, so the guard catches it here.
    ui::runGuarded(EditLocalizar, [&] {
        if (key->modifiers() & Qt::ShiftModifier)
            Localizador->findPrevious();
        else
            Localizador->findNext();
    });
    return true;
}

// The order of the tests matters. Without pages there is nothing to say; a complete search reports
// no match, or the one shown, such as "Ocorrência 2 de 7". A complete search with matches but none
// shown stays silent. What is left is a search not yet complete, such as "Localizando ... página 3
// de 40".
QString PreviewFind::statusText() const
{
    const report::ViewerSearch& search = *Localizador;
    if (search.pageCount() == 0)
        return QString();
    const QLocale locale;
    if (search.isComplete() && search.foundCount() == 0)
        return QStringLiteral("Texto não encontrado");
    if (search.isComplete() && search.shownNumber() > 0)
        return QStringLiteral("Ocorrência %1 de %2")
            .arg(locale.toString(search.shownNumber()), locale.toString(search.foundCount()));
    if (search.isComplete())
        return QString();
    return QStringLiteral("Localizando ... página %1 de %2")
        .arg(locale.toString(search.pagesSearched()), locale.toString(search.pageCount()));
}

void PreviewFind::stop()
{
    Localizador->stop();
}

} // namespace framework
