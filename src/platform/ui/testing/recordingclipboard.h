#pragma once

#include "platform/ui/clipboard.h"
#include "platform/ui/testing/installed.h"

namespace ui {

// Keeps the clipboard's text in memory.
class RecordingClipboard final : public Installed<Clipboard>
{
public:
    void setText(const QString& text) override { m_text = text; }
    QString text() const override { return m_text; }

private:
    QString m_text;
};

} // namespace ui
