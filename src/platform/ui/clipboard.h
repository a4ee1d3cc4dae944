#pragma once

#include <QString>

namespace ui {

// The system clipboard's text.
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;

    static Clipboard& current();
    // Installs clipboard (not owned; null restores the system one); returns the previous one.
    static Clipboard* replace(Clipboard* clipboard);
};

// Puts text on Clipboard::current().
void setClipboardText(const QString& text);

} // namespace ui
