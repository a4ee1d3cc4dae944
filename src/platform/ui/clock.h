#pragma once

#include <QDateTime>

namespace ui {

// The local clock.
class Clock
{
public:
    virtual ~Clock() = default;
    // The current local date-time.
    virtual QDateTime now() const = 0;

    static Clock& current();
    // Installs clock (not owned; null restores the system clock); returns the previous one.
    static Clock* replace(Clock* clock);
};

// The current local date-time from Clock::current().
QDateTime now();

} // namespace ui
