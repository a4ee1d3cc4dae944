#pragma once

#include <stdexcept>
#include <string>

namespace soap {

// A registration that conflicts with the registry, a query for something never registered,
// or a value that does not fit the element it is stored in.
class RegistryError : public std::runtime_error
{
public:
    explicit RegistryError(const std::string& message);
};

} // namespace soap
