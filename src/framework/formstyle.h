#pragma once

class QWidget;

namespace framework {

// The look every window of the module starts from: 8-point sans serif in black.
void applyFormStyle(QWidget* window);

} // namespace framework
