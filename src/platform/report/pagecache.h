#pragma once

#include <list>
#include <memory>
#include <utility>

namespace report {

class Generator;
class Page;

// The few most recently used pages of a prepared report, built on demand.
class PageCache
{
public:
    explicit PageCache(Generator& generator, int capacity = 6);

    // Builds the page when it is not kept; throws what building throws.
    std::shared_ptr<const Page> page(int index);
    // The page when it is kept, null otherwise; never builds.
    std::shared_ptr<const Page> cached(int index) const;
    void clear() { m_pages.clear(); }

private:
    Generator& m_generator;
    int m_capacity;
    std::list<std::pair<int, std::shared_ptr<const Page>>> m_pages;
};

} // namespace report
