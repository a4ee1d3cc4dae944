#pragma once

#include <stdexcept>

namespace exec {

// Thrown by work that stopped because its cancel token was cancelled; callers that asked
// for the stop take it as the normal end of that work, never as a failure to report.
class Cancelled : public std::runtime_error
{
public:
    Cancelled()
        : std::runtime_error("cancelled")
    {}
};

} // namespace exec
