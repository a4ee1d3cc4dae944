#pragma once

class QWidget;

namespace framework {

// Takes the focus away from the window's focused control, so that its exit handling validates
// and commits a pending edit now. A failure of that handling is thrown here, once Qt has
// returned from the focus change.
void leaveFocusedControl(QWidget* window);

} // namespace framework
