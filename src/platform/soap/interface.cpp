/*
 * Finds an interface's operations by exact name and builds their SOAP actions, with operation()
 * turning a failed lookup into a RegistryError.
 */
#include "platform/soap/interface.h"

#include "platform/soap/registryerror.h"

#include <algorithm>

namespace soap {

const Operation* Interface::findOperation(const std::string& operationName) const
{
    const auto it = std::find_if(operations.begin(), operations.end(),
                                 [&](const Operation& op) { return op.name == operationName; });
    return it == operations.end() ? nullptr : &*it;
}

const Operation& Interface::operation(const std::string& operationName) const
{
    if (const Operation* op = findOperation(operationName))
        return *op;
    throw RegistryError("Interface " + name + " has no operation " + operationName);
}

std::optional<std::string> Interface::soapAction(const std::string& operationName) const
{
    // Looked up before the prefix is tested, so an unknown name throws even when no action is
    // sent.
    const Operation& op = operation(operationName);
    if (!soapActionPrefix)
        return std::nullopt;
    // A prefix that is present but empty still gives an action, the bare operation name.
    return *soapActionPrefix + op.name;
}

} // namespace soap
