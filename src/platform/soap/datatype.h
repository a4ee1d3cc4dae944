#pragma once

#include "platform/soap/field.h"

#include <string>
#include <vector>

namespace soap {

// A class with elements, or an array of objects.
enum class TypeKind { Class, Array };

// A remotable data type as registered by a source module.
struct DataType
{
    std::string module;
    std::string name;
    // The type's name in the XML schema; differs from name for the class of a
    // class/element pair ("Retorno2" is written as "Retorno"). Left empty, the registry
    // sets it to name.
    std::string xmlName;
    std::string xmlNamespace;
    TypeKind kind = TypeKind::Class;
    // The class this one derives from, empty for none.
    std::string baseType;
    // Every element, inherited ones first. Classes only.
    std::vector<Field> fields;
    // Arrays only: the items' type, and the XML name of an item where it differs from
    // that type (empty otherwise).
    std::string itemType;
    std::string itemName;

    const Field* findField(const std::string& fieldName) const;
    // Throws RegistryError when the type has no such element.
    const Field& field(const std::string& fieldName) const;
    // The XML name of one array item.
    std::string itemXmlName() const;
};

} // namespace soap
