/*
 * Builds element descriptions for the three shapes an element can take; scalar() derives the
 * schema name from the kind, while object() and array() take the registered type's name as given.
 */
#include "platform/soap/field.h"

#include "platform/soap/registryerror.h"

#include <utility>

namespace soap {

namespace {

const char* schemaName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Boolean:
        return "boolean";
    case FieldKind::Integer:
        return "int";
    case FieldKind::Double:
        return "double";
    case FieldKind::String:
        return "string";
    // These kinds carry a registered type's name instead, so passing one to Field::scalar() ends
    // in the throw below.
    case FieldKind::Object:
    case FieldKind::Array:
        break;
    }
    throw RegistryError("Not a scalar kind");
}

} // namespace

Field Field::scalar(std::string name, FieldKind kind, bool optional)
{
    return Field{std::move(name), kind, schemaName(kind), optional};
}

Field Field::object(std::string name, std::string typeName, bool optional)
{
    return Field{std::move(name), FieldKind::Object, std::move(typeName), optional};
}

Field Field::array(std::string name, std::string arrayTypeName, bool optional)
{
    return Field{std::move(name), FieldKind::Array, std::move(arrayTypeName), optional};
}

} // namespace soap
