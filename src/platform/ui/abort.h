#pragma once

#include <exception>

namespace ui {

// The silent abort: ends the current action with no message; the guard drops it and it never
// reaches the exception hook.
class Abort : public std::exception
{
public:
    const char* what() const noexcept override;
};

} // namespace ui
