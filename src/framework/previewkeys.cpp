/*
 * Turns key presses into scroll bar moves and page changes of a report viewer. The page keys
 * scroll within the page first and change page only when the bar is already at its end. QScrollBar
 * clamps the values it is given, so the moves need no bounds checks.
 */
#include "framework/previewkeys.h"

#include "platform/report/viewer.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace framework {
namespace {

// The page keys move ten steps at a time within a page.
constexpr int kPageSteps = 10;

void toBottom(QScrollBar* bar)
{
    bar->setValue(bar->maximum());
}

} // namespace

bool PreviewKeys::apply(report::Viewer& viewer, const QKeyEvent& key)
{
    QScrollBar* vertical = viewer.verticalScrollBar();
    QScrollBar* horizontal = viewer.horizontalScrollBar();
    // The keypad's Home and End count as the plain ones.
    const bool ctrlOnly = (key.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (key.key()) {
    case Qt::Key_PageUp:
        if (vertical->value() == 0) {
            viewer.priorPage();
            // Going back lands at the bottom, so reading continues upwards. It has to follow
            // priorPage(), since the maximum may change with the page.
            toBottom(vertical);
        } else {
            // With a single step of 20, position 150 goes to 0, because 150 - 200 is clamped.
            vertical->setValue(vertical->value() - kPageSteps * vertical->singleStep());
        }
        return true;
    case Qt::Key_PageDown:
        // A page that fits the view has value and maximum both 0, so the key changes page at once.
        if (vertical->value() == vertical->maximum()) {
            viewer.nextPage();
            vertical->setValue(0);
        } else {
            vertical->setValue(vertical->value() + kPageSteps * vertical->singleStep());
        }
        return true;
    case Qt::Key_End:
        // Ctrl together with Shift or Alt fails this test and moves within the page.
        if (ctrlOnly)
            viewer.lastPage();
        else
            toBottom(vertical);
        return true;
    case Qt::Key_Home:
        if (ctrlOnly)
            viewer.firstPage();
        else
            vertical->setValue(0);
        return true;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() - horizontal->singleStep());
        return true;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - vertical->singleStep());
        return true;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + horizontal->singleStep());
        return true;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + vertical->singleStep());
        return true;
    default:
        return false;
    }
}

} // namespace framework
