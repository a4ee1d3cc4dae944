/*
 * Stores the text of each error rather than the exception, which may be gone once handle()
 * returns, and lists the texts in arrival order.
 */
#include "platform/ui/testing/recordingexceptionhook.h"

namespace ui {

void RecordingExceptionHook::handle(QObject* sender, const std::exception& error)
{
    m_entries.push_back({sender, QString::fromUtf8(error.what())});
}

QStringList RecordingExceptionHook::texts() const
{
    QStringList texts;
    for (const Entry& entry : m_entries)
        texts << entry.text;
    return texts;
}

} // namespace ui
