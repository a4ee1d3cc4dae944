#pragma once

#include <utility>

namespace ui::detail {

// The implementation installed for one seam, falling back to the standard one.
template <class Interface>
class Seam
{
public:
    explicit Seam(Interface& standard)
        : m_standard(standard)
    {}

    Interface& current() const { return m_installed ? *m_installed : m_standard; }
    Interface* replace(Interface* next) { return std::exchange(m_installed, next); }

private:
    Interface& m_standard;
    Interface* m_installed = nullptr;
};

} // namespace ui::detail
