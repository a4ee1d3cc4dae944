/*
 * Keeps built pages in a list ordered by last use: a hit moves to the front, a miss is built by
 * the generator, and the back is dropped.
 */
#include "pagecache.h"

#include "generator.h"

namespace report {

PageCache::PageCache(Generator& generator, int capacity)
    : m_generator(generator)
    , m_capacity(capacity < 1 ? 1 : capacity)
{}

std::shared_ptr<const Page> PageCache::cached(int index) const
{
    for (const auto& entry : m_pages) {
        if (entry.first == index)
            return entry.second;
    }
    return nullptr;
}

std::shared_ptr<const Page> PageCache::page(int index)
{
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        if (it->first == index) {
            m_pages.splice(m_pages.begin(), m_pages, it);
            return m_pages.front().second;
        }
    }
    // Built before the list is touched, so a throw leaves the kept pages unchanged.
    auto built = std::make_shared<const Page>(m_generator.page(index));
    m_pages.emplace_front(index, built);
    // The capacity is at least 1, so the page just added stays.
    while (int(m_pages.size()) > m_capacity)
        m_pages.pop_back();
    return built;
}

} // namespace report
