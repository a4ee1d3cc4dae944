#pragma once

#include "platform/ui/filedialogs.h"
#include "platform/ui/testing/installed.h"

#include <deque>
#include <vector>

namespace ui {

// Answers save-file dialogs with scripted paths, in order; unscripted ones are cancelled.
class ScriptedFileDialogs final : public Installed<FileDialogs>
{
public:
    // An empty path answers as a cancel.
    void answer(const QString& path) { m_answers.push_back(path); }

    QString saveFileName(const SaveFileRequest& request) override
    {
        m_requests.push_back(request);
        if (m_answers.empty())
            return QString();
        QString path = m_answers.front();
        m_answers.pop_front();
        return path;
    }
    const std::vector<SaveFileRequest>& requests() const { return m_requests; }

private:
    std::deque<QString> m_answers;
    std::vector<SaveFileRequest> m_requests;
};

} // namespace ui
