#pragma once

#include <string>
#include <vector>

namespace soap {

// One argument of an operation; type is an XML schema name ("string") or a registered
// type's name, empty where the service description does not fix it.
struct Parameter
{
    std::string name;
    std::string type;
};

// One operation of a remotable interface.
struct Operation
{
    std::string name;
    // Name of the element that carries the answer, empty when the interface registers none.
    std::string returnElement;
    // The arguments the registration fixes, in call order; a service may take more after them.
    std::vector<Parameter> parameters;
    // XML schema name or registered type of the answer, empty when none is registered.
    std::string returnType;
};

} // namespace soap
