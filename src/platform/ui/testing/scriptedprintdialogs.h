#pragma once

#include "platform/ui/printdialogs.h"
#include "platform/ui/testing/installed.h"

#include <QPrinter>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace ui {

// Answers print set-up dialogs as scripted, in order; unscripted ones are cancelled.
class ScriptedPrintDialogs final : public Installed<PrintDialogs>
{
public:
    // configure, when given, sets the printer as the user would have (output file, pages...).
    void answer(bool accept, std::function<void(QPrinter&)> configure = {})
    {
        m_answers.push_back({accept, std::move(configure)});
    }

    bool choosePrinter(QPrinter& printer, const PrintSetup& setup) override
    {
        m_setups.push_back(setup);
        if (m_answers.empty())
            return false;
        Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        if (answer.accept && answer.configure)
            answer.configure(printer);
        return answer.accept;
    }
    const std::vector<PrintSetup>& setups() const { return m_setups; }

private:
    struct Answer
    {
        bool accept;
        std::function<void(QPrinter&)> configure;
    };
    std::deque<Answer> m_answers;
    std::vector<PrintSetup> m_setups;
};

} // namespace ui
