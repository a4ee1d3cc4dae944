/*
 * Searches the viewer's report in short slices run by a timer, so the window keeps responding.
 * find() starts a walk at the current page; findNext() and findPrevious() record a wish in
 * m_wanted, which serveWanted() meets at once or after a later slice. stop() ends everything when
 * the viewer replaces its pages.
 */
#include "viewersearch.h"

#include "viewer.h"

#include <QDeadlineTimer>

namespace report {

ViewerSearch::ViewerSearch(Viewer& viewer, QObject* parent)
    : QObject(parent)
    , m_viewer(viewer)
{
    // A zero interval fires on each turn of the event loop, so slices alternate with input.
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &ViewerSearch::walk);
    connect(&viewer, &Viewer::pagesReplaced, this, &ViewerSearch::stop);
}

ViewerSearch::~ViewerSearch() = default;

void ViewerSearch::find(const QString& text)
{
    m_timer.stop();
    m_search.reset();
    m_shown = -1;
    m_wanted = Wanted::None;
    m_text = text;
    m_viewer.clearFound();
    Generator* generator = m_viewer.generator();
    if (generator && !text.trimmed().isEmpty()) {
        m_search = std::make_unique<PageSearch>(*generator, text, m_viewer.currentPage() - 1);
        m_wanted = Wanted::Next;
        m_timer.start();
    }
    emit changed();
}

void ViewerSearch::findNext()
{
    if (!m_search) {
        find(m_text);
        return;
    }
    m_wanted = Wanted::Next;
    serveWanted();
    emit changed();
}

void ViewerSearch::findPrevious()
{
    // find() asks for the next occurrence, which is overridden below; it may also leave no search,
    // hence the second test.
    if (!m_search)
        find(m_text);
    if (!m_search)
        return;
    m_wanted = Wanted::Previous;
    serveWanted();
    emit changed();
}

void ViewerSearch::stop()
{
    const bool had = m_search != nullptr;
    m_timer.stop();
    m_search.reset();
    m_shown = -1;
    m_wanted = Wanted::None;
    if (had) {
        m_viewer.clearFound();
        emit changed();
    }
}

int ViewerSearch::shownNumber() const
{
    if (m_shown < 0)
        return 0;
    // A walk begun past page 0 may still find occurrences on earlier pages, so the number is 0
    // until it completes.
    if (m_search->isComplete() || m_search->firstPage() == 0)
        return m_search->readingIndex(m_shown) + 1;
    return 0;
}

const FoundText& ViewerSearch::shown() const
{
    static const FoundText none;
    return m_shown >= 0 ? m_search->found()[size_t(m_shown)] : none;
}

void ViewerSearch::walk()
{
    try {
        if (!m_search->searchUntil(QDeadlineTimer(kSliceMs)))
            m_timer.stop();
        // Showing builds the page again, which may fail too.
        serveWanted();
    } catch (...) {
        // The search is dropped before the failure is announced, so listeners see a stopped state.
        stop();
        emit failed(std::current_exception());
        return;
    }
    emit changed();
}

// Shows the occurrence asked for once the walk has found it; before the first one found come
// those of the pages before the starting one, which the walk finds last.
void ViewerSearch::serveWanted()
{
    // With three found and index 2 shown, Next has no index 3: it wraps to 0 if the walk is
    // complete, else the wish waits for another slice.
    const int count = foundCount();
    if (m_wanted == Wanted::Next && m_shown + 1 < count)
        show(m_shown + 1);
    else if (m_wanted == Wanted::Previous && m_shown > 0)
        show(m_shown - 1);
    else if (m_wanted != Wanted::None && isComplete() && count > 0)
        show(m_wanted == Wanted::Next ? 0 : count - 1);
    else if (isComplete())
        m_wanted = Wanted::None;
}

void ViewerSearch::show(int index)
{
    // Cleared first, so a showing that throws is not tried again.
    m_wanted = Wanted::None;
    m_shown = index;
    m_viewer.showFound(m_search->found()[size_t(index)]);
}

} // namespace report
