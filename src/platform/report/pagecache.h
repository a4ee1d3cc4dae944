#pragma once

#include <list>
#include <memory>
#include <utility>

namespace report {

class Generator;
class Page;

// The few most recently used pages of a prepared report, built on demand.
class PageCache {
public:
    explicit PageCache(Generator& generator, int capacity = 6);

    std::shared_ptr<const Page> page(int index);
    void clear() { m_pages.clear(); }

private:
    Generator& m_generator;
    int m_capacity;
    std::list<std::pair<int, std::shared_ptr<const Page>>> m_pages;
};

} // namespace report
