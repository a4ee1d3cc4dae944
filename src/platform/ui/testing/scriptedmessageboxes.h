#pragma once

#include "platform/ui/messageboxes.h"
#include "platform/ui/testing/installed.h"

#include <QStringList>
#include <deque>
#include <vector>

namespace ui {

// Records the message boxes shown and answers them with scripted buttons, in order. An
// unscripted box is answered with its default button, else the first button it offers.
class ScriptedMessageBoxes final : public Installed<MessageBoxes>
{
public:
    void answer(Button button) { m_answers.push_back(button); }

    Button show(const Message& message) override;

    const std::vector<Message>& messages() const { return m_messages; }
    // The texts of the boxes shown, in order.
    QStringList texts() const;

private:
    std::deque<Button> m_answers;
    std::vector<Message> m_messages;
};

} // namespace ui
