/*
 * Clears the focus within a relay's lifetime, then rethrows what the exit handling threw.
 */
#include "framework/focusstep.h"

#include "platform/ui/failurerelay.h"

#include <QWidget>

namespace framework {

void leaveFocusedControl(QWidget* window)
{
    ui::FailureRelay relay;
    if (QWidget* focused = window->focusWidget())
        focused->clearFocus();
    relay.rethrow();
}

} // namespace framework
