#pragma once

#include "platform/ui/message.h"

namespace ui {

// Shows message boxes and answers the button the user chose. The standard one is a modal
// QMessageBox with titles and button texts in the language of DialogTexts.
class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;

    // The button pressed; Button::None when the box was closed without one.
    virtual Button show(const Message& message) = 0;

    static MessageBoxes& current();
    // Installs boxes (not owned; null restores the standard one); returns the previous one.
    static MessageBoxes* replace(MessageBoxes* boxes);
};

// Shows a message box through MessageBoxes::current().
Button messageBox(const QString& text, Icon icon, Buttons buttons = Button::Ok,
                  const QString& title = QString());
Button messageBox(const Message& message);

} // namespace ui
