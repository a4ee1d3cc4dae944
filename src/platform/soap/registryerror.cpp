/*
 * Passes the message to std::runtime_error, whose what() returns it.
 */
#include "platform/soap/registryerror.h"

namespace soap {

RegistryError::RegistryError(const std::string& message)
    : std::runtime_error(message)
{}

} // namespace soap
