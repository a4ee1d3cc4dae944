#pragma once

#include "pagecandidates.h"
#include "textmatcher.h"

#include <QDeadlineTimer>
#include <QString>

#include <vector>

namespace report {

class Generator;
class Page;

// One occurrence of a searched text: the page (0-based), the text primitive on it, and the
// characters of that primitive's text.
struct FoundText
{
    int page = -1;
    int primitive = -1;
    int start = 0;
    int length = 0;

    bool isValid() const { return page >= 0; }
    bool operator==(const FoundText& other) const
    {
        return page == other.page && primitive == other.primitive && start == other.start
               && length == other.length;
    }
};

// Finds a text in the pages of a prepared report, case and accents ignored, building the
// pages from their checkpoints without drawing them. The walk goes from a starting page to
// the last and on from the first, a slice at a time, so a caller can keep a window responsive
// between slices. Only the pages that could hold the text are built; the others are ruled out
// from the rows. The generator must stay prepared and unchanged while the search lives.
class PageSearch
{
public:
    PageSearch(Generator& generator, const QString& text, int firstPage);

    // Walks on until the deadline passes (one page at least) or every page is covered; true
    // while pages remain.
    bool searchUntil(const QDeadlineTimer& deadline);
    bool isComplete() const { return m_searched >= m_pageCount; }
    int pagesSearched() const { return m_searched; }
    int pageCount() const { return m_pageCount; }
    int firstPage() const { return m_firstPage; }

    // Occurrences in the order they were found: from the starting page on, then from the first.
    const std::vector<FoundText>& found() const { return m_found; }
    // Position in reading order of the report of found()[index]; exact once complete.
    int readingIndex(int index) const;

private:
    void scan(int pageIndex, const Page& page);

    Generator& m_generator;
    TextMatcher m_matcher;
    PageCandidates m_candidates;
    int m_firstPage;
    int m_pageCount;
    int m_searched = 0;
    // found() index of the first occurrence before the starting page.
    int m_wrapped = -1;
    std::vector<FoundText> m_found;
    std::vector<TextMatcher::Range> m_ranges;
};

} // namespace report
