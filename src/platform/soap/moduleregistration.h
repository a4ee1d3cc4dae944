#pragma once

#include "platform/soap/datatype.h"
#include "platform/soap/interface.h"

#include <string>
#include <vector>

namespace soap {

// Everything one source module registers when it loads, added to the registry as a whole.
struct ModuleRegistration
{
    std::string module;
    std::vector<Interface> interfaces;
    std::vector<DataType> types;
};

} // namespace soap
