/*
 * Links the living relays into a chain from the innermost outwards, which waiting() walks to find
 * one that can still take a failure.
 */
#include "platform/ui/failurerelay.h"

#include "platform/ui/guard.h"

namespace ui {
namespace {

FailureRelay* g_innermost = nullptr;

} // namespace

FailureRelay::FailureRelay()
    : m_outer(g_innermost)
{
    g_innermost = this;
}

FailureRelay::~FailureRelay()
{
    // Unlinked first: with m_failure emptied, waiting() would otherwise pick this dying relay
    // again and the failure would be lost.
    g_innermost = m_outer;
    if (m_failure)
        handleException(nullptr, std::exchange(m_failure, nullptr));
}

void FailureRelay::rethrow()
{
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
}

FailureRelay* FailureRelay::waiting()
{
    for (FailureRelay* relay = g_innermost; relay; relay = relay->m_outer) {
        if (!relay->m_failure)
            return relay;
    }
    return nullptr;
}

} // namespace ui
