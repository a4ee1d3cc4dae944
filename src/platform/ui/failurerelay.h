#pragma once

#include <exception>
#include <utility>

namespace ui {

// Carries a failure through a call into Qt back to its caller. While a relay lives, the guard
// hands it the first failure of any guarded handler (ui::Abort included) instead of presenting
// it; the caller throws it with rethrow() once Qt has returned. Used where Qt runs handlers
// inside a call, as a focus change runs a field's exit handling. Relays nest; a failure never
// rethrown is presented when the relay ends.
class FailureRelay
{
public:
    FailureRelay();
    ~FailureRelay();
    FailureRelay(const FailureRelay&) = delete;
    FailureRelay& operator=(const FailureRelay&) = delete;

    bool failed() const { return bool(m_failure); }
    // Throws the kept failure, if any, and forgets it.
    void rethrow();

    // The relay that takes the next failure: the innermost one that holds none yet, or null.
    static FailureRelay* waiting();
    // Keeps error as this relay's failure.
    void keep(std::exception_ptr error) { m_failure = std::move(error); }

private:
    FailureRelay* m_outer;
    std::exception_ptr m_failure;
};

} // namespace ui
