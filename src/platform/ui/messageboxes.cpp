/*
 * Shows a Message as a modal QMessageBox and translates the clicked widget back into a Button.
 * Both messageBox() overloads end in show() of the current implementation, so one installed
 * through replace() receives their boxes instead. Titles and captions are looked up while a box is
 * being built, so a language change takes effect from the next box.
 */
#include "platform/ui/messageboxes.h"

#include "platform/ui/dialogtexts.h"
#include "platform/ui/seam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

namespace ui {
namespace {

// There is no default label, so a compiler can warn when a new Icon is left out; Icon::None and
// values outside the enum share the final return.
QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Confirmation:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Buttons in the order they are offered; All has no standard Qt button of its own.
constexpr std::pair<Button, QMessageBox::StandardButton> kButtons[] = {
    {Button::Yes, QMessageBox::Yes},         {Button::No, QMessageBox::No},
    {Button::Ok, QMessageBox::Ok},           {Button::Cancel, QMessageBox::Cancel},
    {Button::Abort, QMessageBox::Abort},     {Button::Retry, QMessageBox::Retry},
    {Button::Ignore, QMessageBox::Ignore},   {Button::All, QMessageBox::NoButton},
    {Button::NoToAll, QMessageBox::NoToAll}, {Button::YesToAll, QMessageBox::YesToAll},
    {Button::Help, QMessageBox::Help},
};

class QtMessageBoxes final : public MessageBoxes
{
public:
    Button show(const Message& message) override
    {
        // activeWindow() may be null too; the box is then a top-level window without a parent.
        QMessageBox box(message.parent ? message.parent : QApplication::activeWindow());
        box.setIcon(qtIcon(message.icon));
        box.setWindowTitle(message.title.isEmpty() ? DialogTexts::title(message.icon) : message.title);
        // Messages come from users and the database: never read them as markup.
        box.setTextFormat(Qt::PlainText);
        // Works on a copy, as message is const. Only CR LF pairs are reduced; a lone CR stays in
        // the text.
        box.setText(QString(message.text).replace(QLatin1String("\r\n"), QLatin1String("\n")));

        // Remembers which widget stands for which Button, because All has no StandardButton from
        // which the answer could be mapped back.
        std::vector<std::pair<QAbstractButton*, Button>> shown;
        for (const auto& [button, standard] : kButtons) {
            if (!message.buttons.testFlag(button))
                continue;
            QAbstractButton* widget = standard == QMessageBox::NoButton ? box.addButton(
                                          DialogTexts::buttonText(button), QMessageBox::AcceptRole)
                                                                        : box.addButton(standard);
            // Replaces the caption Qt gives its standard buttons, which does not follow the
            // language of DialogTexts.
            widget->setText(DialogTexts::buttonText(button));
            shown.emplace_back(widget, button);
            // Reached only for offered buttons, so a default outside message.buttons has no
            // effect: with Yes and No offered, a default of Ok is ignored.
            if (button == message.defaultButton)
                box.setDefaultButton(qobject_cast<QPushButton*>(widget));
        }
        box.exec();
        for (const auto& [widget, button] : shown) {
            if (widget == box.clickedButton())
                return button;
        }
        // Also the answer when message.buttons is empty: Qt then adds an OK button of its own,
        // which is not in shown and so matches nothing.
        return Button::None;
    }
};

detail::Seam<MessageBoxes>& seam()
{
    static QtMessageBoxes standard;
    static detail::Seam<MessageBoxes> instance(standard);
    return instance;
}

} // namespace

MessageBoxes& MessageBoxes::current()
{
    return seam().current();
}
MessageBoxes* MessageBoxes::replace(MessageBoxes* boxes)
{
    return seam().replace(boxes);
}

Button messageBox(const QString& text, Icon icon, Buttons buttons, const QString& title)
{
    // parent and defaultButton keep their initial values, so the box attaches to the active window
    // and the choice of default button is left to Qt.
    Message message;
    message.text = text;
    message.icon = icon;
    message.buttons = buttons;
    message.title = title;
    return messageBox(message);
}

Button messageBox(const Message& message)
{
    return MessageBoxes::current().show(message);
}

} // namespace ui
