#pragma once

#include "platform/ui/beeper.h"
#include "platform/ui/testing/installed.h"

namespace ui {

// Counts beeps instead of sounding them.
class RecordingBeeper final : public Installed<Beeper>
{
public:
    void beep() override { ++m_count; }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

} // namespace ui
