#pragma once

#include "pagesearch.h"

#include <QObject>
#include <QTimer>

#include <exception>
#include <memory>

namespace report {

class Viewer;

// Finds a text in the report a viewer shows, in the background of the viewer's own thread:
// the pages are walked in short slices between the window's events, from the page shown on,
// and the occurrences are shown one at a time, marked and scrolled into view. The search
// stops when the text changes, the viewer's pages are replaced, or stop() is called.
class ViewerSearch : public QObject
{
    Q_OBJECT
public:
    // Time given to the walk before the window's events run again.
    static constexpr int kSliceMs = 25;

    explicit ViewerSearch(Viewer& viewer, QObject* parent = nullptr);
    ~ViewerSearch() override;

    const QString& text() const { return m_text; }
    // Starts over from the page shown with a new text (an empty one clears the search) and
    // shows the first occurrence once found.
    void find(const QString& text);
    // The occurrence after (before) the one shown, wrapping at the report's ends; when it is
    // not found yet, it is shown as soon as the walk reaches it.
    void findNext();
    void findPrevious();
    // Stops walking and drops the occurrences and the mark.
    void stop();

    bool isSearching() const { return m_timer.isActive(); }
    bool isComplete() const { return m_search && m_search->isComplete(); }
    int pagesSearched() const { return m_search ? m_search->pagesSearched() : 0; }
    int pageCount() const { return m_search ? m_search->pageCount() : 0; }
    // Occurrences found so far; all of them once complete.
    int foundCount() const { return m_search ? int(m_search->found().size()) : 0; }
    // 1-based reading position of the occurrence shown; 0 while none is shown or, before the
    // walk is complete, while its position is not known yet.
    int shownNumber() const;
    const FoundText& shown() const;

signals:
    // Anything above changed: an occurrence shown, pages walked, the walk ended.
    void changed();
    // Building a page failed; the search has stopped. No failure leaves the walk's timer.
    void failed(std::exception_ptr error);

private:
    enum class Wanted { None, Next, Previous };

    void walk();
    void show(int index);
    void serveWanted();

    Viewer& m_viewer;
    QTimer m_timer;
    QString m_text;
    std::unique_ptr<PageSearch> m_search;
    // Index in the search's found() of the occurrence shown, -1 for none.
    int m_shown = -1;
    Wanted m_wanted = Wanted::None;
};

} // namespace report
