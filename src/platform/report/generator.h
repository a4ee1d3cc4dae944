#pragma once

#include "detail/checkpointlist.h"
#include "page.h"
#include "rendercontext.h"

#include <functional>
#include <memory>
#include <vector>

namespace report {

class Band;
class Component;
class DataSource;
class Report;
class SumText;

// Generates a report in two passes: prepare() walks all rows once, only measuring, and keeps
// a checkpoint at the top of every page, so the page count is known; page() then builds any
// page from its checkpoint with the same walk. Rows may still be arriving while they are
// counted, and generators of copies may build counted pages on other threads while the count
// goes on.
class Generator
{
public:
    // Called after each counted page with the pages so far; returning false cancels.
    using Progress = std::function<bool(int pages)>;
    // The page is the sink's to keep: it may move from it.
    using PageSink = std::function<void(Page&)>;

    explicit Generator(Report& report);
    // Builds the pages `counted` counted, on `copy`, a layout equal to its report (see
    // Report::setCopyMaker), from its checkpoints: generators of copies build pages on several
    // threads at once, each on its own, also while `counted` still counts on another. Runs the
    // copy's before-print handler; `counted` must have counted a page and must outlive this.
    // Throws std::logic_error when the copy's bands, components or rows differ.
    Generator(Report& copy, const Generator& counted);
    ~Generator();

    // Runs the report's before-print handler and counts the pages, waiting for rows still
    // arriving; false when cancelled.
    bool prepare(const Progress& progress = {});
    // The count has ended.
    bool isPrepared() const { return checkpoints().isClosed(); }
    // The pages counted so far.
    int pageCount() const { return checkpoints().size(); }
    // Page `index` can be built now: the page after it is counted, or the count ended with it.
    bool canBuild(int index) const { return checkpoints().canBuild(index); }
    // Whether pages print the page count as PageCountText primitives, for a device that writes
    // them once the count is known, so pages can be built before the count ends.
    void setPageCountWaits(bool waits) { m_pageCountWaits = waits; }
    QSizeF pageSizeMm() const;
    Report& report() const { return m_report; }
    // The time the pages print as theirs, fixed when they are counted.
    const QDateTime& printTime() const { return m_context.printTime; }
    // The separators and date patterns the pages print with, fixed when they are counted.
    const FormatSettings& formatSettings() const { return m_context.settings; }

    // One page, 0-based; throws std::out_of_range outside the pages that can be built.
    Page page(int index);
    // Pages first..last (0-based, inclusive) in one walk, each handed to sink when complete;
    // throws std::out_of_range unless last can be built, and std::logic_error when pages
    // print a page count not known yet.
    void forEachPage(int first, int last, const PageSink& sink);
    // Bytes held by the checkpoints.
    size_t checkpointBytes() const;
    // Frees what building counted page `index` on its own takes, for a run that builds each
    // page once: a long report then holds only the pages in hand. The page still counts, and
    // a walk from an earlier page still builds it, but it can no longer be the first page
    // built (std::logic_error) until the pages are counted again.
    void forgetPage(int index) { m_checkpoints.forget(index); }
    // Where the walk stood at the top of a counted page: its row, step and running sums.
    detail::Cursor pageStart(int index) const { return checkpoints().at(index)->cursor; }
    int rowCount() const { return m_rowCount; }
    // True when a handler changed what a text component prints (caption, format, wording)
    // while the pages were counted, so far: a page's texts then depend on the pages built
    // before it.
    bool textsChangedWhileCounting() const { return m_textsChanged; }

private:
    struct PageLimit
    {};
    struct Cancelled
    {};

    const detail::CheckpointList& checkpoints() const
    {
        return m_counted ? m_counted->m_checkpoints : m_checkpoints;
    }
    // Whether `row` exists, waiting for it while rows arrive.
    bool hasRow(int row);
    void bind();
    void walk();
    void step();
    void stepGroupHeader();
    void stepDetail();
    void stepGroupFooter();
    // Places a band, breaking the page first when needed; beforeHandler runs on the page the
    // band prints on, just before the band's own handler.
    void placeBand(Band* band, const std::function<void()>& beforeHandler = {});
    void placeSplit(Band* band, double height);
    void keepWithFollowing(int group, bool wholeGroup);
    bool firstLineFits(int group) const;
    double freshCapacity(int group) const;
    void startPage();
    void finishPage();
    void breakPage();
    bool atPageTop() const;
    // A point at height y on the page, on the left margin.
    QPointF at(double y) const;
    int continuingGroups() const;
    int breakLevel(int nextRow);
    void seekRow(int row);
    void restore(const detail::Checkpoint& checkpoint);
    detail::Checkpoint snapshot() const;

    Report& m_report;
    DataSource* m_data = nullptr;
    std::vector<Band*> m_bands;
    std::vector<Component*> m_components;
    std::vector<SumText*> m_sums;
    std::vector<int> m_sumResetLevel;
    // The fields the sums add, each once (a field is often summed per group and in total),
    // each sum's place among them, and the current row's values of them.
    std::vector<int> m_sumFields;
    std::vector<size_t> m_sumFieldOf;
    std::vector<FixedDecimal> m_rowValues;
    std::vector<int> m_groupFields;
    std::shared_ptr<StyleTable> m_styles;
    detail::CheckpointList m_checkpoints;
    const Generator* m_counted = nullptr;
    RenderContext m_context;
    int m_rowCount = 0;
    bool m_textsChanged = false;
    long long m_textRevision = 0;
    bool m_pageCountWaits = false;

    detail::Cursor m_cursor;
    bool m_counting = false;
    Progress m_progress;
    PageSink m_sink;
    std::unique_ptr<Page> m_page;
    size_t m_lastPagePrimitives = 0;
    int m_pageIndex = 0;
    int m_lastPage = 0;
    double m_y = 0.0;
    double m_bodyTop = 0.0;
    double m_bodyBottom = 0.0;
    bool m_measuring = false;
    int m_measureGroup = -1;
    bool m_measureWhole = false;
    bool m_measureDone = false;
    double m_measured = 0.0;
    double m_measuredFirstLine = -1.0;
    // The page's look-ahead answers: recorded while counting, taken while building.
    detail::LookAheads m_lookAheads;
    int m_lookAheadsTaken = 0;
};

} // namespace report
