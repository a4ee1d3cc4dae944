#pragma once

#include <QFlags>
#include <QString>

class QWidget;

namespace ui {

enum class Icon { None, Warning, Error, Information, Confirmation };

enum class Button {
    None = 0,
    Yes = 0x1,
    No = 0x2,
    Ok = 0x4,
    Cancel = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    All = 0x80,
    NoToAll = 0x100,
    YesToAll = 0x200,
    Help = 0x400,
};
Q_DECLARE_FLAGS(Buttons, Button)
Q_DECLARE_OPERATORS_FOR_FLAGS(Buttons)

// One message box to show: its text, icon, buttons and, when set, its own title (otherwise the
// icon's title in the active language).
struct Message
{
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Button::Ok;
    Button defaultButton = Button::None;
    QString title;
    QWidget* parent = nullptr;
};

} // namespace ui
