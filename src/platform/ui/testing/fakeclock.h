#pragma once

#include "platform/ui/clock.h"
#include "platform/ui/testing/installed.h"

#include <utility>

namespace ui {

// A clock that shows the time it is set to.
class FakeClock final : public Installed<Clock>
{
public:
    explicit FakeClock(QDateTime time)
        : m_time(std::move(time))
    {}

    QDateTime now() const override { return m_time; }
    void set(const QDateTime& time) { m_time = time; }
    void advance(qint64 seconds) { m_time = m_time.addSecs(seconds); }

private:
    QDateTime m_time;
};

} // namespace ui
