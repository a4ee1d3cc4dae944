/*
 * Logs each box and answers it at once, without checking that a scripted button is among those
 * offered.
 */
#include "platform/ui/testing/scriptedmessageboxes.h"

namespace ui {

Button ScriptedMessageBoxes::show(const Message& message)
{
    m_messages.push_back(message);
    if (!m_answers.empty()) {
        const Button button = m_answers.front();
        m_answers.pop_front();
        return button;
    }
    if (message.defaultButton != Button::None)
        return message.defaultButton;
    // Each Button is a single bit, so doubling runs from Yes (0x1) to Help (0x400); No with Cancel
    // (0xA) answers No.
    for (int bit = 1; bit <= int(Button::Help); bit <<= 1) {
        if (message.buttons.testFlag(Button(bit)))
            return Button(bit);
    }
    return Button::None;
}

QStringList ScriptedMessageBoxes::texts() const
{
    QStringList texts;
    for (const Message& message : m_messages)
        texts << message.text;
    return texts;
}

} // namespace ui
