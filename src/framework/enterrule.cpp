/*
 * Decides what Enter does from where the focus is: the parent chain is searched for an item view,
 * whose current cell is then moved, and without one the control's type decides.
 */
#include "framework/enterrule.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace framework {
namespace {

bool isEnter(const QKeyEvent& key)
{
    // Return and keypad Enter both count, with or without Shift.
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
           && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// The grid a control belongs to: the grid itself or the cell editor it opened.
QAbstractItemView* gridOf(QWidget* control)
{
    for (QWidget* widget = control; widget; widget = widget->parentWidget()) {
        if (auto* grid = qobject_cast<QAbstractItemView*>(widget))
            return grid;
        // Stops at the window, so a dialog opened over a grid is not taken for part of it.
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

void selectNextColumn(QAbstractItemView& grid)
{
    const QModelIndex current = grid.currentIndex();
    if (!current.isValid() || !grid.model())
        return;
    const int columns = grid.model()->columnCount(current.parent());
    // With 4 columns, column 1 goes to 2 and column 3 wraps to 0; the row stays.
    const int next = current.column() + 1 < columns ? current.column() + 1 : 0;
    grid.setCurrentIndex(current.siblingAtColumn(next));
}

} // namespace

bool EnterRule::apply(QWidget* focused, const QKeyEvent& key)
{
    if (!focused || !isEnter(key))
        return false;
    if (QAbstractItemView* grid = gridOf(focused)) {
        selectNextColumn(*grid);
        return false;
    }
    return !qobject_cast<QPlainTextEdit*>(focused) && !qobject_cast<QTextEdit*>(focused);
}

} // namespace framework
