#pragma once

#include "style.h"

#include <vector>

namespace report {

// The styles of one report run, shared by all of its pages.
class StyleTable
{
public:
    // Index of an equal style, added when new.
    int add(const Style& style);
    const Style& at(int index) const { return m_styles.at(size_t(index)); }
    int size() const { return int(m_styles.size()); }

private:
    std::vector<Style> m_styles;
};

} // namespace report
