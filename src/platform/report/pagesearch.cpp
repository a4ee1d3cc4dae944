/*
 * Walks the pages in a circle from the starting one, asks the candidates about each and scans only
 * those they let through. Occurrences pile up in walk order, and the index noted when the walk
 * comes round to page 0 lets readingIndex() turn that into reading order.
 */
#include "pagesearch.h"

#include "generator.h"
#include "page.h"

#include <algorithm>

namespace report {

PageSearch::PageSearch(Generator& generator, const QString& text, int firstPage)
    : m_generator(generator)
    , m_matcher(text)
    , m_candidates(generator, m_matcher)
    , m_pageCount(m_matcher.isEmpty() ? 0 : generator.pageCount())
{
    // Set in the body because m_firstPage is declared before m_pageCount, so an initializer would
    // read the count too early.
    m_firstPage = m_pageCount > 0 ? std::clamp(firstPage, 0, m_pageCount - 1) : 0;
}

bool PageSearch::searchUntil(const QDeadlineTimer& deadline)
{
    do {
        if (isComplete())
            return false;
        // With 5 pages and a start at 3, the walk goes 3, 4, 0, 1, 2.
        const int index = (m_firstPage + m_searched) % m_pageCount;
        if (index == 0 && m_searched > 0)
            m_wrapped = int(m_found.size());
        // One page a walk: each starts from its own checkpoint, so the viewer may build pages
        // of its own between two slices.
        if (m_candidates.mayHold(index))
            m_generator.forEachPage(index, index, [&](const Page& page) { scan(index, page); });
        ++m_searched;
    } while (!deadline.hasExpired());
    return !isComplete();
}

int PageSearch::readingIndex(int index) const
{
    if (m_wrapped < 0)
        return index;
    // With 5 found and m_wrapped 3, index 3 reads as 0, 4 as 1 and 0 as 2.
    const int before = int(m_found.size()) - m_wrapped;
    return index >= m_wrapped ? index - m_wrapped : index + before;
}

void PageSearch::scan(int pageIndex, const Page& page)
{
    const std::vector<Primitive>& primitives = page.primitives();
    for (size_t i = 0; i < primitives.size(); ++i) {
        if (primitives[i].kind != Primitive::Kind::Text)
            continue;
        m_ranges.clear();
        m_matcher.findAll(page.text(primitives[i]), m_ranges);
        for (const TextMatcher::Range& range : m_ranges)
            m_found.push_back({pageIndex, int(i), range.start, range.length});
    }
}

} // namespace report
