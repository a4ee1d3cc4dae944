#pragma once

#include <utility>

namespace soap {

// A value with a "specified" mark: setting it marks it, and only a marked optional element
// is written to the message.
template <typename T>
class OptionalElement
{
public:
    OptionalElement() = default;
    explicit OptionalElement(T initial)
        : m_value(std::move(initial))
    {}

    void set(T value)
    {
        m_value = std::move(value);
        m_specified = true;
    }

    // Back to the unset state, dropping (and so freeing) whatever the value owned.
    void clear()
    {
        m_value = T();
        m_specified = false;
    }

    bool isSpecified() const { return m_specified; }
    const T& value() const { return m_value; }

private:
    T m_value{};
    bool m_specified = false;
};

} // namespace soap
