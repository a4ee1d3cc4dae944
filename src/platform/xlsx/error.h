#pragma once

#include <stdexcept>

namespace xlsx {

// A workbook that cannot be built or written; the text carries the writer's own message.
class Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace xlsx
