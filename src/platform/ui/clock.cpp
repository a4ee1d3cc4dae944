/*
 * Reads the local time through a replaceable Clock; now() asks for the current one at each call,
 * so a replaced clock governs later readings.
 */
#include "platform/ui/clock.h"

#include "platform/ui/seam.h"

namespace ui {
namespace {

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

detail::Seam<Clock>& seam()
{
    static SystemClock standard;
    static detail::Seam<Clock> instance(standard);
    return instance;
}

} // namespace

Clock& Clock::current()
{
    return seam().current();
}
Clock* Clock::replace(Clock* clock)
{
    return seam().replace(clock);
}

QDateTime now()
{
    return Clock::current().now();
}

} // namespace ui
