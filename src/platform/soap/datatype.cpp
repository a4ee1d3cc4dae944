/*
 * Finds a type's elements by exact name, field() turning findField()'s null into a RegistryError,
 * and names an array's items in XML.
 */
#include "platform/soap/datatype.h"

#include "platform/soap/registryerror.h"

#include <algorithm>

namespace soap {

const Field* DataType::findField(const std::string& fieldName) const
{
    const auto it = std::find_if(fields.begin(), fields.end(),
                                 [&](const Field& f) { return f.name == fieldName; });
    // The pointer leads into fields, so changing that vector can invalidate it.
    return it == fields.end() ? nullptr : &*it;
}

const Field& DataType::field(const std::string& fieldName) const
{
    if (const Field* f = findField(fieldName))
        return *f;
    throw RegistryError("Type " + name + " has no element " + fieldName);
}

std::string DataType::itemXmlName() const
{
    return itemName.empty() ? itemType : itemName;
}

} // namespace soap
