#pragma once

#include <stdexcept>

namespace io {

// A settings file that cannot be used; the text names the file, and the setting or line.
class SettingsError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace io
