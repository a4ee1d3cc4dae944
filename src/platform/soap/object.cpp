/*
 * Holds the values of one class instance in slots that run parallel to the type's fields: the
 * constructor makes one slot per field, and indexOf() turns an element name into the shared
 * position. set() passes a value through requireFits() before storing it, so a slot keeps the
 * variant alternative of its field's kind. writtenElements() and isSpecified() apply the same
 * rule, that a required element counts even when never set.
 */
#include "platform/soap/object.h"

#include "platform/soap/registryerror.h"

#include <type_traits>

namespace soap {

namespace {

// requireFits compares the variant's index with the element's kind.
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(FieldKind::String), Value>,
                             std::string>);
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(FieldKind::Array), Value>,
                             ObjectArray>);

// The literal's type picks the variant alternative: false gives bool, 0 gives int, 0.0 gives
// double. A fresh slot thus already has the index requireFits() demands of later values.
Value defaultValue(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Boolean:
        return false;
    case FieldKind::Integer:
        return 0;
    case FieldKind::Double:
        return 0.0;
    case FieldKind::String:
        return std::string();
    case FieldKind::Object:
        return std::unique_ptr<Object>();
    case FieldKind::Array:
        return ObjectArray();
    }
    return std::string();
}

} // namespace

Object::Object(const DataType& type)
    : m_type(&type)
{
    if (type.kind != TypeKind::Class)
        throw RegistryError("Type " + type.name + " is not a class");
    m_slots.reserve(type.fields.size());
    for (const Field& field : type.fields)
        m_slots.emplace_back(defaultValue(field.kind));
}

Object::~Object() = default;
Object::Object(Object&&) noexcept = default;
Object& Object::operator=(Object&&) noexcept = default;

const DataType& Object::type() const
{
    return *m_type;
}

void Object::set(const std::string& field, Value value)
{
    const std::size_t index = indexOf(field);
    // Checked before storing, so a refused value leaves the old one and its mark untouched.
    requireFits(m_type->fields[index], value);
    m_slots[index].set(std::move(value));
}

void Object::clear(const std::string& field)
{
    const std::size_t index = indexOf(field);
    // A new slot rather than OptionalElement::clear(), which would leave T(), a bool, whatever the
    // element's kind.
    m_slots[index] = OptionalElement<Value>(defaultValue(m_type->fields[index].kind));
}

bool Object::isSpecified(const std::string& field) const
{
    const std::size_t index = indexOf(field);
    return !m_type->fields[index].optional || m_slots[index].isSpecified();
}

const Value& Object::value(const std::string& field) const
{
    return m_slots[indexOf(field)].value();
}

std::vector<std::string> Object::writtenElements() const
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const Field& field = m_type->fields[i];
        if (!field.optional || m_slots[i].isSpecified())
            names.push_back(field.name);
    }
    return names;
}

std::size_t Object::indexOf(const std::string& field) const
{
    const Field& found = m_type->field(field);
    // field() returns a reference into the type's own vector, so its distance from the start is
    // the index; the third element gives 2.
    return static_cast<std::size_t>(&found - m_type->fields.data());
}

void Object::requireFits(const Field& field, const Value& value) const
{
    const std::string where = m_type->name + "." + field.name;
    // No conversion is made: an int (index 1) is refused for a Double element (index 2).
    if (value.index() != static_cast<std::size_t>(field.kind))
        throw RegistryError("Value of the wrong kind for " + where);
    if (const auto* nested = std::get_if<std::unique_ptr<Object>>(&value)) {
        if (!*nested)
            throw RegistryError("No object given for " + where);
        const DataType& type = (*nested)->type();
        if (type.name != field.type && type.baseType != field.type)
            throw RegistryError("An object of type " + type.name + " cannot stand in " + where);
    }
    if (const auto* items = std::get_if<ObjectArray>(&value)) {
        for (const auto& item : *items) {
            if (!item)
                throw RegistryError("Empty item in the array for " + where);
        }
    }
}

} // namespace soap
