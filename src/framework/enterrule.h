#pragma once

class QKeyEvent;
class QWidget;

namespace framework {

// Enter in the module's windows: in a data grid it selects the next column (wrapping to the
// first) and the grid still gets the key; in a multi-line box it stays a new line; in any other
// control it moves to the next control in tab order.
class EnterRule
{
public:
    EnterRule() = delete;

    // Applies the grid part for the focused control; true when the key is to be swallowed and
    // the focus moved to the next control, which the window does.
    static bool apply(QWidget* focused, const QKeyEvent& key);
};

} // namespace framework
