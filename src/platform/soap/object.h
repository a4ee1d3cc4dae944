#pragma once

#include "platform/soap/datatype.h"
#include "platform/soap/optionalelement.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace soap {

class Object;

using ObjectArray = std::vector<std::unique_ptr<Object>>;
// One element's value; the alternative follows the element's FieldKind, in order.
using Value = std::variant<bool, int, double, std::string, std::unique_ptr<Object>, ObjectArray>;

// An instance of a registered class: required elements always hold a value, optional ones
// are written only once set, and the object owns the nested objects and arrays it holds.
class Object
{
public:
    // The type must be a class and outlive the object (registry entries do).
    explicit Object(const DataType& type);
    ~Object();
    Object(Object&&) noexcept;
    Object& operator=(Object&&) noexcept;

    const DataType& type() const;

    // Stores the value and marks the element specified. Throws RegistryError for an unknown
    // element, a value of the wrong kind, a missing nested object or array item, or an object
    // whose class is neither the element's type nor derived from it. Array items are checked
    // for presence only: their class is known to the registry, not to the object.
    void set(const std::string& field, Value value);
    // Unsets an optional element (a required one gets its default value back).
    void clear(const std::string& field);
    // Required elements count as always specified.
    bool isSpecified(const std::string& field) const;
    // The stored value, or the kind's default (false, 0, empty) while unset.
    const Value& value(const std::string& field) const;

    // The elements a message would carry, in declaration order.
    std::vector<std::string> writtenElements() const;

private:
    std::size_t indexOf(const std::string& field) const;
    void requireFits(const Field& field, const Value& value) const;

    const DataType* m_type;
    std::vector<OptionalElement<Value>> m_slots;
};

} // namespace soap
