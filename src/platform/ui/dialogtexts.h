#pragma once

#include "platform/ui/message.h"

#include <QString>

namespace lang {
class Dispatcher;
}

namespace ui {

enum class DialogText {
    Warning,
    Error,
    Information,
    Confirm,
    Yes,
    No,
    Ok,
    Cancel,
    Abort,
    Retry,
    Ignore,
    All,
    NoToAll,
    YesToAll,
    Help,
};

// Titles and button texts of the standard message boxes in languages 1 Portuguese, 2 Spanish
// and 3 English, following the language of a dispatcher. Process-wide.
class DialogTexts
{
public:
    DialogTexts() = delete;

    static constexpr int languageCount = 3;

    static QString text(DialogText key);
    static QString buttonText(Button button);
    // The title of a box with that icon; empty for Icon::None.
    static QString title(Icon icon);

    // 1 until set; stays on the last number within 1..3.
    static int language();
    // Numbers outside 1..3 are ignored.
    static void setLanguage(int language);
    // Takes the dispatcher's active language now and on each change, until it is destroyed.
    static void follow(lang::Dispatcher& dispatcher);
};

} // namespace ui
