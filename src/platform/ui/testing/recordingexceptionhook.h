#pragma once

#include "platform/ui/exceptionhook.h"
#include "platform/ui/testing/installed.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

namespace ui {

// Records the errors that reach the exception hook instead of presenting them.
class RecordingExceptionHook final : public Installed<ExceptionHook>
{
public:
    struct Entry
    {
        QPointer<QObject> sender;
        QString text;
    };

    void handle(QObject* sender, const std::exception& error) override;

    const std::vector<Entry>& entries() const { return m_entries; }
    // The error texts received, in order.
    QStringList texts() const;

private:
    std::vector<Entry> m_entries;
};

} // namespace ui
