#pragma once

#include <string>

namespace soap {

// What an element holds: a scalar, an object of a registered class or an array of objects.
enum class FieldKind { Boolean, Integer, Double, String, Object, Array };

// One element of a data type. An optional element is written only once its value is set.
struct Field
{
    std::string name;
    FieldKind kind = FieldKind::String;
    // XML schema name for scalars ("boolean", "int", "double", "string"), otherwise the
    // registered type's name.
    std::string type;
    bool optional = false;

    static Field scalar(std::string name, FieldKind kind, bool optional);
    static Field object(std::string name, std::string typeName, bool optional);
    static Field array(std::string name, std::string arrayTypeName, bool optional);
};

} // namespace soap
