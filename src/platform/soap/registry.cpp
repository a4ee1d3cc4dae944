/*
 * Collects module registrations and answers lookups over them. addModule() first turns away a
 * known module, then has check() test the whole registration before the first entry is moved into
 * the maps. Interfaces are keyed by name across all modules, types by module and name together.
 * The find functions return null for a miss, while their throwing counterparts raise a
 * RegistryError. Pointers handed out lead into the maps, whose nodes stay put as later modules are
 * added.
 */
#include "platform/soap/registry.h"

#include "platform/soap/registryerror.h"

namespace soap {

namespace {

// The same test serves interfaces, types, operations and elements; what only words the error.
template <typename Item>
void requireUniqueNames(const std::vector<Item>& items, const std::string& what)
{
    std::set<std::string> seen;
    for (const Item& item : items) {
        if (item.name.empty())
            throw RegistryError(what + " without a name");
        if (!seen.insert(item.name).second)
            throw RegistryError(what + " " + item.name + " registered twice");
    }
}

} // namespace

Registry& Registry::global()
{
    // Built on the first call, so a module registering during static initialization finds it ready
    // whatever the order of initialization.
    static Registry registry;
    return registry;
}

bool Registry::addModule(ModuleRegistration registration)
{
    // Tested before check(), which would otherwise throw on finding this module's own interfaces
    // already registered.
    if (hasModule(registration.module))
        return false;
    check(registration);
    for (Interface& iface : registration.interfaces) {
        iface.module = registration.module;
        const std::string name = iface.name;
        m_interfaces.emplace(name, std::move(iface));
    }
    for (DataType& type : registration.types) {
        type.module = registration.module;
        if (type.xmlName.empty())
            type.xmlName = type.name;
        // The key takes its copy of type.name before the type is moved from.
        auto key = std::make_pair(registration.module, type.name);
        m_types.emplace(std::move(key), std::move(type));
    }
    m_modules.insert(registration.module);
    return true;
}

void Registry::check(const ModuleRegistration& registration) const
{
    if (registration.module.empty())
        throw RegistryError("Registration without a module name");
    requireUniqueNames(registration.interfaces, "Interface");
    requireUniqueNames(registration.types, "Type");
    for (const Interface& iface : registration.interfaces) {
        // Interface names must be free across all modules; types are not compared with the
        // registry, since their key includes the module.
        if (const Interface* other = findInterface(iface.name))
            throw RegistryError("Interface " + iface.name + " is already registered by " + other->module);
        requireUniqueNames(iface.operations, "Operation of " + iface.name);
    }
    for (const DataType& type : registration.types) {
        requireUniqueNames(type.fields, "Element of " + type.name);
        // Both sides must agree: an array without an item type gives true != false and throws, and
        // so does a class with one, false != true.
        if ((type.kind == TypeKind::Array) != !type.itemType.empty())
            throw RegistryError("Type " + type.name + ": only arrays have an item type");
        if (type.kind == TypeKind::Array && !type.fields.empty())
            throw RegistryError("Array " + type.name + " cannot have elements");
    }
}

bool Registry::hasModule(const std::string& module) const
{
    return m_modules.count(module) > 0;
}

std::vector<std::string> Registry::modules() const
{
    return {m_modules.begin(), m_modules.end()};
}

std::vector<const Interface*> Registry::interfaces() const
{
    std::vector<const Interface*> result;
    for (const auto& entry : m_interfaces)
        result.push_back(&entry.second);
    return result;
}

const Interface* Registry::findInterface(const std::string& name) const
{
    const auto it = m_interfaces.find(name);
    return it == m_interfaces.end() ? nullptr : &it->second;
}

const Interface& Registry::interfaceNamed(const std::string& name) const
{
    if (const Interface* iface = findInterface(name))
        return *iface;
    throw RegistryError("No interface " + name + " is registered");
}

const Operation& Registry::operation(const std::string& interfaceName, const std::string& operationName) const
{
    return interfaceNamed(interfaceName).operation(operationName);
}

std::vector<const DataType*> Registry::dataTypes() const
{
    std::vector<const DataType*> result;
    for (const auto& entry : m_types)
        result.push_back(&entry.second);
    return result;
}

std::vector<const DataType*> Registry::dataTypesNamed(const std::string& name) const
{
    std::vector<const DataType*> result;
    // The map is sorted by module first, so one name's entries are scattered and need a full walk;
    // results come in module order.
    for (const auto& entry : m_types) {
        if (entry.second.name == name)
            result.push_back(&entry.second);
    }
    return result;
}

const DataType* Registry::findDataType(const std::string& module, const std::string& name) const
{
    const auto it = m_types.find(std::make_pair(module, name));
    return it == m_types.end() ? nullptr : &it->second;
}

const DataType& Registry::dataType(const std::string& module, const std::string& name) const
{
    if (const DataType* type = findDataType(module, name))
        return *type;
    throw RegistryError("Module " + module + " registers no type " + name);
}

} // namespace soap
