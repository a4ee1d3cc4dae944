#pragma once

#include "platform/soap/datatype.h"
#include "platform/soap/interface.h"
#include "platform/soap/moduleregistration.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace soap {

// The remotable interfaces and data types registered by the source modules, and the
// queries tests and support run on them. Entries live as long as the registry.
class Registry
{
public:
    // The process-wide registry the source modules register with at load.
    static Registry& global();

    // Adds a module's interfaces and types all at once. Returns false, changing nothing,
    // when the module is already registered; throws RegistryError, changing nothing, when
    // the registration conflicts with itself or with another module.
    bool addModule(ModuleRegistration registration);
    bool hasModule(const std::string& module) const;
    std::vector<std::string> modules() const;

    std::vector<const Interface*> interfaces() const;
    const Interface* findInterface(const std::string& name) const;
    // Throws RegistryError when nothing is registered under the name.
    const Interface& interfaceNamed(const std::string& name) const;
    const Operation& operation(const std::string& interfaceName, const std::string& operationName) const;

    std::vector<const DataType*> dataTypes() const;
    // Modules register their own types, so one name may come from several modules.
    std::vector<const DataType*> dataTypesNamed(const std::string& name) const;
    const DataType* findDataType(const std::string& module, const std::string& name) const;
    const DataType& dataType(const std::string& module, const std::string& name) const;

private:
    void check(const ModuleRegistration& registration) const;

    std::set<std::string> m_modules;
    std::map<std::string, Interface> m_interfaces;
    std::map<std::pair<std::string, std::string>, DataType> m_types;
};

} // namespace soap
