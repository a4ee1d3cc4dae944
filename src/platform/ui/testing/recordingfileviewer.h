#pragma once

#include "platform/ui/fileviewer.h"
#include "platform/ui/testing/installed.h"

#include <QStringList>

namespace ui {

// Records the files it is asked to open and answers a set result (true at first).
class RecordingFileViewer final : public Installed<FileViewer>
{
public:
    bool open(const QString& path) override
    {
        m_paths << path;
        return m_result;
    }
    void setResult(bool result) { m_result = result; }
    QStringList paths() const { return m_paths; }

private:
    QStringList m_paths;
    bool m_result = true;
};

} // namespace ui
