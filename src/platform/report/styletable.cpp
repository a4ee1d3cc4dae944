/*
 * Keeps one entry per distinct style by linear search; entries are only appended, so indexes
 * already given stay valid.
 */
#include "styletable.h"

#include <algorithm>

namespace report {

int StyleTable::add(const Style& style)
{
    const auto found = std::find(m_styles.begin(), m_styles.end(), style);
    if (found != m_styles.end())
        return int(found - m_styles.begin());
    m_styles.push_back(style);
    return int(m_styles.size()) - 1;
}

} // namespace report
