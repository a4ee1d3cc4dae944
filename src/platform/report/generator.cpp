/*
 * Walks a report's rows as a state machine of group headers, detail lines, group footers and
 * summary, one band at a time. prepare() runs the walk without drawing and saves a checkpoint at
 * each page start; forEachPage() restores one and runs the same steps again, this time drawing.
 * Band handlers can alter the report on the way, so a checkpoint holds the visibility flags and
 * the owner's state beside the cursor, and a built page is compared with the count before it is
 * handed out. A generator made from a counted one skips the count and builds from the other's.
 */
#include "generator.h"

#include "band.h"
#include "datasource.h"
#include "group.h"
#include "report.h"
#include "sumtext.h"
#include "textcomponent.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace report {

namespace {

// Slack in millimetres: positions are sums of doubles, and a band that exactly fills the page must
// not overflow through rounding.
constexpr double kEpsilon = 1e-6;

// prepare() takes this total before the walk and finishPage() takes it again after each counted
// page; a different total means that texts changed meanwhile.
long long textRevision(const std::vector<Component*>& components)
{
    long long revision = 0;
    for (const Component* component : components) {
        if (const auto* text = qobject_cast<const TextComponent*>(component))
            revision += text->textRevision();
    }
    return revision;
}

// The parts of the walk's state where a built page parted from the count, built then counted.
QString cursorDifference(const detail::Cursor& built, const detail::Cursor& counted)
{
    QStringList parts;
    const auto compare = [&parts](const char* name, const auto& mine, const auto& theirs) {
        if (mine != theirs)
            parts << QStringLiteral("%1 %2/%3").arg(QLatin1String(name)).arg(mine).arg(theirs);
    };
    compare("nível", built.level, counted.level);
    compare("quebra", built.breakLevel, counted.breakLevel);
    compare("última linha", int(built.lastRow), int(counted.lastRow));
    compare("pendente", int(built.pending), int(counted.pending));
    compare("deslocamento", built.bandOffset, counted.bandOffset);
    for (size_t i = 0; i < std::max(built.sums.size(), counted.sums.size()); ++i) {
        // The loop runs to the longer list, and a missing sum shows as "-", so it still differs
        // from a sum of zero.
        const auto sum = [i](const std::vector<FixedDecimal>& sums) {
            return i < sums.size() ? QString::number(sums[i].units()) : QStringLiteral("-");
        };
        if (sum(built.sums) != sum(counted.sums))
            parts << QStringLiteral("soma %1 em milionésimos %2/%3")
                         .arg(i)
                         .arg(sum(built.sums), sum(counted.sums));
    }
    for (size_t i = 0; i < std::max(built.groupStart.size(), counted.groupStart.size()); ++i) {
        // Rows start at 0, so -1 can only be a missing entry.
        const auto start = [i](const std::vector<int>& starts) { return i < starts.size() ? starts[i] : -1; };
        if (start(built.groupStart) != start(counted.groupStart))
            parts << QStringLiteral("início do grupo %1 %2/%3")
                         .arg(i)
                         .arg(start(built.groupStart))
                         .arg(start(counted.groupStart));
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

using detail::Checkpoint;
using detail::Cursor;
using detail::Step;

Generator::Generator(Report& report)
    : m_report(report)
{}

// Prepares a copy of the report to build pages from a count made elsewhere. The counted generator
// is kept by address and so must outlive this one. The report's before-print handler runs ahead of
// bind(), in the same order as in prepare(), so that what it changes is in place when the bands
// are listed.
Generator::Generator(Report& copy, const Generator& counted)
    : m_report(copy)
    , m_counted(&counted)
{
    if (counted.pageCount() == 0)
        throw std::logic_error("Cópia de relatório sem páginas contadas");
    m_report.runBeforePrint();
    bind();
    const auto sameNames = [](const auto& mine, const auto& theirs) {
        return std::equal(
            mine.begin(), mine.end(), theirs.begin(), theirs.end(),
            [](const QObject* a, const QObject* b) { return a->objectName() == b->objectName(); });
    };
    // Rows still arriving are compared by the pages built from them.
    const bool rowsDiffer = m_data && counted.m_data && m_data->isComplete() && counted.m_data->isComplete()
                            && m_data->rowCount() != counted.m_data->rowCount();
    // Checkpoints keep visibility flags, sums and group starts by position, so bands, components
    // and group fields must match one for one and in the same order.
    if (rowsDiffer || (!m_data) != (!counted.m_data) || m_groupFields != counted.m_groupFields
        || !sameNames(m_bands, counted.m_bands) || !sameNames(m_components, counted.m_components))
        throw std::logic_error("A cópia do relatório difere do relatório contado");
    // These replace what bind() has just read from the copy; otherwise its pages would carry a
    // later print time than the counted report's.
    m_context.settings = counted.m_context.settings;
    m_context.printTime = counted.m_context.printTime;
    m_textsChanged = counted.m_textsChanged;
    m_pageCountWaits = counted.m_pageCountWaits;
}

Generator::~Generator() = default;

QSizeF Generator::pageSizeMm() const
{
    return m_report.pageSetup().pageSizeMm();
}

// Flattens the report into lists that share indexes: a sum's slot is its place in m_sums,
// m_sumResetLevel, m_sumFieldOf and the cursor's sums. Each call rebuilds them from scratch, and
// the caller sizes the cursor's sums afterwards or restores them from a checkpoint.
void Generator::bind()
{
    m_data = m_report.dataSource();
    m_rowCount = m_data ? m_data->rowCount() : 0;
    m_bands = m_report.bands();
    m_components.clear();
    m_sums.clear();
    m_sumResetLevel.clear();
    m_sumFields.clear();
    m_sumFieldOf.clear();
    m_styles = std::make_shared<StyleTable>();
    const std::vector<Group*>& groups = m_report.groups();
    for (Band* band : m_bands) {
        for (Component* component : band->components()) {
            component->bind(m_data, *m_styles);
            m_components.push_back(component);
            if (auto* sum = qobject_cast<SumText*>(component)) {
                sum->setSlot(int(m_sums.size()));
                m_sums.push_back(sum);
                const auto reset = std::find(groups.begin(), groups.end(), sum->resetGroup());
                // With -1 no group header ever matches the sum, so it runs on through the whole
                // report.
                m_sumResetLevel.push_back(reset == groups.end() ? -1 : int(reset - groups.begin()));
                const auto field = std::find(m_sumFields.begin(), m_sumFields.end(), sum->fieldIndex());
                // Sums over the same field share one entry, read once per row: fields 4, 7, 4 give
                // m_sumFields {4, 7} and m_sumFieldOf {0, 1, 0}. The index is taken before the
                // push, where the end position is the one a new field will get.
                m_sumFieldOf.push_back(size_t(field - m_sumFields.begin()));
                if (field == m_sumFields.end())
                    m_sumFields.push_back(sum->fieldIndex());
            }
        }
    }
    m_groupFields.clear();
    for (const Group* group : groups)
        m_groupFields.push_back(m_data ? m_data->requireField(group->field()) : -1);
    m_context = RenderContext();
    m_context.data = m_data;
    m_context.settings = m_report.formatSettings();
    // Points into m_cursor itself, so assigning a whole cursor, as restore() does, changes the
    // sums that bands print without a new bind().
    m_context.sums = &m_cursor.sums;
    m_context.printTime = m_report.now();
}

// Counts the pages by walking the whole report with m_counting set. Returns false when the
// progress callback asks to stop. Then, as on any exception, the checkpoints are dropped, so a
// partial count is not left behind.
bool Generator::prepare(const Progress& progress)
{
    if (m_counted)
        throw std::logic_error("Uma cópia de relatório não conta páginas");
    m_checkpoints.clear();
    m_report.runBeforePrint();
    bind();
    m_textRevision = textRevision(m_components);
    m_textsChanged = false;
    m_cursor = Cursor();
    m_cursor.sums.assign(m_sums.size(), FixedDecimal());
    m_cursor.groupStart.assign(m_groupFields.size(), 0);
    const bool rows = hasRow(0);
    // Without rows the walk is over before it starts, yet startPage() and finishPage() still run
    // once, which counts a single page with no bands.
    m_cursor.step = !rows ? Step::Done : (m_groupFields.empty() ? Step::Detail : Step::GroupHeader);
    if (rows)
        m_data->seek(0);
    m_counting = true;
    m_progress = progress;
    m_pageIndex = 0;
    try {
        startPage();
        walk();
        m_counting = false;
        // finishPage() accepts a built page as the report's last only when the list is closed.
        m_checkpoints.close();
    } catch (const Cancelled&) {
        m_counting = false;
        m_checkpoints.clear();
        return false;
    } catch (...) {
        m_counting = false;
        m_checkpoints.clear();
        throw;
    }
    m_context.pageCount = pageCount();
    return true;
}

Page Generator::page(int index)
{
    std::unique_ptr<Page> built;
    // The page given to a sink is destroyed after the call, so it has to be copied out.
    forEachPage(index, index, [&built](const Page& page) { built = std::make_unique<Page>(page); });
    return std::move(*built);
}

// Builds pages first to last in a single walk from the checkpoint of the first. The normal way out
// is the PageLimit that finishPage() throws once the last page has gone to the sink; any other
// exception drops the half-built page and passes on.
void Generator::forEachPage(int first, int last, const PageSink& sink)
{
    if (first < 0 || first > last || !canBuild(last))
        throw std::out_of_range("Página fora do relatório");
    // With m_pageCountWaits set, pages carry -1 as their page count, even after the count has
    // ended. Without it, building has to wait for isPrepared().
    if (m_pageCountWaits)
        m_context.pageCount = -1;
    else if (!isPrepared())
        throw std::logic_error("Páginas que imprimem o número de páginas antes do fim da contagem");
    else
        m_context.pageCount = pageCount();
    // Comes before startPage(), which goes by the cursor and runs handlers that must find the
    // report as the count left it at this point.
    restore(*checkpoints().at(first));
    m_pageIndex = first;
    m_lastPage = last;
    m_sink = sink;
    try {
        startPage();
        walk();
    } catch (const PageLimit&) {
    } catch (...) {
        m_sink = nullptr;
        m_page.reset();
        throw;
    }
    m_sink = nullptr;
    m_page.reset();
}

size_t Generator::checkpointBytes() const
{
    return m_checkpoints.bytes();
}

// Page breaks happen inside the steps; only the final page is finished here.
void Generator::walk()
{
    while (m_cursor.step != Step::Done)
        step();
    finishPage();
}

// keepWithFollowing() drives this too, with m_measuring set, so a step may not touch the page or
// m_y in that mode.
void Generator::step()
{
    switch (m_cursor.step) {
    case Step::GroupHeader:
        stepGroupHeader();
        break;
    case Step::Detail:
        stepDetail();
        break;
    case Step::GroupFooter:
        stepGroupFooter();
        break;
    case Step::Summary:
        placeBand(m_report.summary());
        m_cursor.step = Step::Done;
        break;
    case Step::Done:
        break;
    }
}

void Generator::stepGroupHeader()
{
    const int level = m_cursor.level;
    Group* group = m_report.groups()[size_t(level)];
    // A page can start at a header whose handlers ran before the break. Its sums are already reset
    // and its look-ahead answered, and neither may happen twice.
    if (!m_cursor.pending) {
        for (size_t i = 0; i < m_sums.size(); ++i) {
            if (m_sumResetLevel[i] == level)
                m_cursor.sums[i] = FixedDecimal();
        }
        m_cursor.groupStart[size_t(level)] = m_cursor.row;
        // No look-ahead inside another one, nor at the top of a page, where a break would gain
        // nothing. firstLineFits() comes last because it has to measure bands.
        if (!m_measuring && !atPageTop() && (group->keepTogether() || !firstLineFits(level)))
            keepWithFollowing(level, group->keepTogether());
    }
    placeBand(group->header());
    // Headers run from the outer level inwards: with two groups, levels 0 and 1, then 2 equals the
    // group count and the rows begin.
    if (++m_cursor.level == int(m_groupFields.size()))
        m_cursor.step = Step::Detail;
}

void Generator::stepDetail()
{
    // placeBand() calls this once per row, just before the detail's handler, which therefore sees
    // sums that include the current row.
    placeBand(m_report.detail(), [this] {
        m_rowValues.resize(m_sumFields.size());
        for (size_t i = 0; i < m_sumFields.size(); ++i)
            m_rowValues[i] = FixedDecimal::fromVariant(m_data->value(m_sumFields[i]));
        for (size_t i = 0; i < m_sums.size(); ++i)
            m_cursor.sums[i] += m_rowValues[m_sumFieldOf[i]];
    });
    // The first detail line completes the height of headers plus first line. Measuring goes on
    // from here only when the whole group is wanted.
    if (m_measuring && m_measuredFirstLine < 0.0) {
        m_measuredFirstLine = m_measured;
        m_measureDone = m_measureDone || !m_measureWhole;
    }
    const int groups = int(m_groupFields.size());
    const int next = m_cursor.row + 1;
    if (!hasRow(next)) {
        // The end of the data closes all groups: break level 0 lets the footers run from the
        // innermost to the outermost before the summary.
        m_cursor.lastRow = true;
        m_cursor.breakLevel = 0;
        m_cursor.level = groups - 1;
        m_cursor.step = groups > 0 ? Step::GroupFooter : Step::Summary;
        return;
    }
    // The outermost changed group takes the inner ones with it. With three groups and a change at
    // level 1, footers 2 and 1 print, then headers 1 and 2 for the next row.
    const int level = breakLevel(next);
    if (level < groups) {
        m_cursor.breakLevel = level;
        m_cursor.level = groups - 1;
        m_cursor.step = Step::GroupFooter;
    } else {
        // The data already stands on this row, moved there by breakLevel().
        m_cursor.row = next;
    }
}

void Generator::stepGroupFooter()
{
    const int level = m_cursor.level;
    placeBand(m_report.groups()[size_t(level)]->footer());
    if (m_measuring && m_measureWhole && level == m_measureGroup)
        m_measureDone = true;
    if (level > m_cursor.breakLevel) {
        --m_cursor.level;
    } else if (m_cursor.lastRow) {
        m_cursor.step = Step::Summary;
    } else {
        // The data leaves the group's last row only now, so all the closing footers could still
        // read it.
        seekRow(m_cursor.row + 1);
        m_cursor.level = m_cursor.breakLevel;
        m_cursor.step = Step::GroupHeader;
    }
}

// Leaves the data on nextRow when no group breaks there, and on the current row otherwise.
int Generator::breakLevel(int nextRow)
{
    const int groups = int(m_groupFields.size());
    // Tested from the outside in, so an inner group breaks with its outer one even when its own
    // value stays the same.
    for (int level = 0; level < groups; ++level) {
        if (!m_data->sameValue(m_groupFields[size_t(level)], nextRow))
            return level;
    }
    m_data->seek(nextRow);
    return groups;
}

// Rows may still be arriving: m_rowCount is the number known so far, and the walk waits for the
// source only when it asks for a row beyond it.
bool Generator::hasRow(int row)
{
    if (row < m_rowCount)
        return true;
    if (!m_data)
        return false;
    m_rowCount = std::max(m_rowCount, m_data->waitForRows(row + 1));
    return row < m_rowCount;
}

void Generator::seekRow(int row)
{
    m_cursor.row = row;
    if (m_data && row < m_rowCount)
        m_data->seek(row);
}

// Places one band, breaking the page first if needed. Its handlers run once per band, even when a
// break falls between them and the printing: a second run would add the row to the sums again.
// While measuring, handlers run as usual but only m_measured grows.
void Generator::placeBand(Band* band, const std::function<void()>& beforeHandler)
{
    if (m_measuring) {
        if (beforeHandler)
            beforeHandler();
        band->runBeforePrint();
        if (band->isVisible())
            m_measured += band->place(m_context, nullptr, QPointF());
        return;
    }
    if (!m_cursor.pending) {
        // This first test uses the plain height, before the handlers. When it breaks, the old
        // page's footer still prints sums without the coming row.
        if (band->isVisible() && !atPageTop() && m_y + band->height() > m_bodyBottom + kEpsilon)
            breakPage();
        if (beforeHandler)
            beforeHandler();
        band->runBeforePrint();
    }
    // Remembered because a resumed band has already had its page break: it now prints here or is
    // split.
    const bool resumed = m_cursor.pending;
    m_cursor.pending = false;
    if (!band->isVisible())
        return;
    // Without a page, place() only yields the height, which the handlers may just have changed.
    const double height = band->place(m_context, nullptr, QPointF());
    if (!resumed && !atPageTop() && m_y + height > m_bodyBottom + kEpsilon) {
        // Set during the break so that the new page's checkpoint says the handlers have run; a
        // page built from there then goes straight to printing.
        m_cursor.pending = true;
        breakPage();
        m_cursor.pending = false;
    }
    // An offset above zero means that this page opens in the middle of a band begun on an earlier
    // one.
    if (m_cursor.bandOffset > 0.0 || m_y + height > m_bodyBottom + kEpsilon) {
        placeSplit(band, height);
        return;
    }
    if (m_page)
        band->place(m_context, m_page.get(), at(m_y));
    m_y += height;
}

// A band taller than the room left on an empty page: printed in slices, each cut above the
// first text line that would cross the page's end.
void Generator::placeSplit(Band* band, double height)
{
    // Drawn once on a scratch page from y 0, so positions are offsets within the band. The count
    // needs it too, as the cuts depend on where the texts lie.
    Page whole(pageSizeMm(), m_styles);
    band->place(m_context, &whole, at(0.0));
    double offset = m_cursor.bandOffset;
    m_cursor.bandOffset = 0.0;
    for (;;) {
        const double room = m_bodyBottom - m_y;
        // With no room each slice would be empty and the loop would never end.
        if (room <= kEpsilon)
            throw std::runtime_error("Os cabeçalhos e o rodapé não deixam espaço na página do relatório");
        if (height - offset <= room + kEpsilon) {
            if (m_page)
                m_page->append(whole, offset, height + kEpsilon, m_y - offset);
            m_y += height - offset;
            return;
        }
        // With offset 0 and room 250, a text from 247 to 252 pulls the cut from 250 up to 247, and
        // the next slice starts there. A text that begins at the offset itself cannot move the
        // cut, so a line taller than the page is cut through and the loop still advances.
        double cut = offset + room;
        for (const Primitive& primitive : whole.primitives()) {
            const double top = primitive.rect.top();
            if (primitive.kind == Primitive::Kind::Text && top > offset + kEpsilon && top < cut
                && primitive.rect.bottom() > cut + kEpsilon)
                cut = top;
        }
        if (m_page)
            m_page->append(whole, offset, cut, m_y - offset);
        offset = cut;
        // The checkpoint saved during the break needs both values to continue this band at the
        // right slice. They are cleared afterwards, since the loop goes on with its own offset.
        m_cursor.pending = true;
        m_cursor.bandOffset = offset;
        breakPage();
        m_cursor.pending = false;
        m_cursor.bandOffset = 0.0;
    }
}

// Breaks the page before a group header when its first line would not follow it on this page,
// so a header never ends a page alone, or, for a group kept together, when the whole group
// would not fit here. Neither moves anything that would not fit a fresh page either.
void Generator::keepWithFollowing(int group, bool wholeGroup)
{
    // Building a counted page, the walk is the count's again: its answer stands.
    if (!m_counting && m_lookAheadsTaken < m_lookAheads.count) {
        // One bit per look-ahead, in the order they were asked: with count 2 and breaks binary 10,
        // the first stays and the second breaks the page.
        if ((m_lookAheads.breaks >> m_lookAheadsTaken++) & 1)
            breakPage();
        return;
    }
    // Measuring runs the real steps and handlers on the live report, so the cursor, visibility,
    // owner state and data row all have to be put back afterwards.
    const Checkpoint saved = snapshot();
    const double room = m_bodyBottom - m_y;
    const double capacity = freshCapacity(group);
    m_measuring = true;
    m_measureGroup = group;
    m_measureWhole = wholeGroup;
    m_measureDone = false;
    m_measured = 0.0;
    // Negative until stepDetail() has measured a detail line.
    m_measuredFirstLine = -1.0;
    try {
        // Stops once the height exceeds a fresh page: such a block would not be moved anyway, and
        // a long group need not be walked to its end.
        while (!m_measureDone && m_measured <= capacity + kEpsilon && m_cursor.step != Step::Done)
            step();
    } catch (...) {
        m_measuring = false;
        restore(saved);
        throw;
    }
    // If the capacity ran out among the headers, no line was measured; the height so far is then
    // above capacity and cannot cause a break.
    const double firstLine = m_measuredFirstLine < 0.0 ? m_measured : m_measuredFirstLine;
    const double whole = m_measured;
    m_measuring = false;
    restore(saved);
    // With room 30 and capacity 200, a block of 50 moves to the next page; one of 20 fits here,
    // and one of 250 would fit neither.
    const auto movable = [&](double height) {
        return height > room + kEpsilon && height <= capacity + kEpsilon;
    };
    const bool breaks = movable(firstLine) || (wholeGroup && movable(whole));
    // Recorded before the break, because finishPage() stores the answers with the page they were
    // given on and startPage() begins a new list.
    if (m_counting)
        m_lookAheads.add(breaks);
    if (breaks)
        breakPage();
}

// The headers from group down and the first line as they stand, before their handlers run: a
// cheap look that spares the measuring walk wherever they clearly fit.
bool Generator::firstLineFits(int group) const
{
    double height = 0.0;
    const std::vector<Group*>& groups = m_report.groups();
    for (size_t level = size_t(group); level < groups.size(); ++level) {
        if (groups[level]->header()->isVisible())
            height += groups[level]->header()->place(m_context, nullptr, QPointF());
    }
    if (m_report.detail()->isVisible())
        height += m_report.detail()->place(m_context, nullptr, QPointF());
    return m_y + height <= m_bodyBottom + kEpsilon;
}

// Body height the next page would offer this header: below the margin, the page header and the
// outer headers that are reprinted. It goes by plain heights and runs no handlers. The footer's
// share is already out of m_bodyBottom.
double Generator::freshCapacity(int group) const
{
    const PageSetup& setup = m_report.pageSetup();
    double top = setup.marginsMm.top();
    if (m_report.pageHeader()->isVisible())
        top += m_report.pageHeader()->height();
    for (int level = 0; level < group; ++level) {
        const Group* outer = m_report.groups()[size_t(level)];
        if (outer->reprintHeader() && outer->header()->isVisible())
            top += outer->header()->height();
    }
    return m_bodyBottom - top;
}

// Counts the groups open at the cursor, whose headers a new page may repeat. At the header of
// level 1 only group 0 is open, giving 1; at the footer of level 1 that group is still open as
// well, giving 2.
int Generator::continuingGroups() const
{
    switch (m_cursor.step) {
    case Step::GroupHeader:
        return m_cursor.level;
    case Step::Detail:
        return int(m_groupFields.size());
    case Step::GroupFooter:
        return m_cursor.level + 1;
    case Step::Summary:
    case Step::Done:
        break;
    }
    return 0;
}

void Generator::startPage()
{
    // Saved before any handler of the new page runs, so that restoring it and calling startPage()
    // runs them again from the same state.
    if (m_counting)
        m_checkpoints.append(snapshot());
    m_lookAheads = m_counting ? detail::LookAheads() : checkpoints().lookAheads(m_pageIndex);
    m_lookAheadsTaken = 0;
    const PageSetup& setup = m_report.pageSetup();
    // While counting m_page stays null, so bands are measured but not drawn.
    if (!m_counting) {
        m_page = std::make_unique<Page>(pageSizeMm(), m_styles);
        m_page->reserve(m_lastPagePrimitives);
    }
    m_context.pageNumber = m_pageIndex + 1;
    m_y = setup.marginsMm.top();
    m_bodyTop = m_y;
    // The footer's plain height is set aside now, since its handler runs only when the page is
    // finished.
    m_bodyBottom = pageSizeMm().height() - setup.marginsMm.bottom() - m_report.pageFooter()->height();
    if (!hasRow(0))
        return;
    Band* header = m_report.pageHeader();
    header->runBeforePrint();
    if (header->isVisible())
        m_y += header->place(m_context, m_page.get(), at(m_y));
    const int continuing = continuingGroups();
    for (int level = 0; level < continuing; ++level) {
        const Group* group = m_report.groups()[size_t(level)];
        if (!group->reprintHeader())
            continue;
        // A repeated header has to show its own group's first row, not the row the page goes on
        // with.
        m_data->seek(m_cursor.groupStart[size_t(level)]);
        group->header()->runBeforePrint();
        if (group->header()->isVisible())
            m_y += group->header()->place(m_context, m_page.get(), at(m_y));
    }
    // Back to the current row, or the next band would print values from the start of a group.
    if (continuing > 0)
        m_data->seek(m_cursor.row);
    // The top moves below the repeated headers, so a page holding only those counts as empty and
    // atPageTop() prevents a needless break.
    m_bodyTop = m_y;
}

// Ends a page in one of two ways: the count notes its look-aheads and reports progress, while a
// build checks the page against the count and passes it on.
void Generator::finishPage()
{
    if (hasRow(0)) {
        Band* footer = m_report.pageFooter();
        footer->runBeforePrint();
        // Placed at the foot of the body, however far up the last band ended.
        if (footer->isVisible())
            footer->place(m_context, m_page.get(), at(m_bodyBottom));
    }
    if (m_counting) {
        m_checkpoints.setLookAheads(m_pageIndex, m_lookAheads);
        // Known page by page, so pages can be built on copies only while it holds.
        m_textsChanged = m_textsChanged || textRevision(m_components) != m_textRevision;
        ++m_pageIndex;
        // prepare() catches this and drops the checkpoints of the partial count.
        if (m_progress && !m_progress(m_pageIndex))
            throw Cancelled();
        return;
    }
    // A built page must end where the count said the next one starts; a walk through pages
    // forgotten (forgetPage) has only their number to go by.
    const bool last = m_cursor.step == Step::Done;
    // A last page needs a closed count of exactly this many pages. Any other page needs the next
    // one's start on record, with an equal cursor unless that checkpoint was forgotten.
    const detail::CheckpointList& counted = checkpoints();
    const int next = m_pageIndex + 1;
    const bool asCounted = last ? counted.isClosed() && next == counted.size()
                                : next < counted.size()
                                      && (counted.isForgotten(next) || counted.at(next)->cursor == m_cursor);
    if (!asCounted) {
        // Where it parted from the count, for whoever has to find out why.
        const std::shared_ptr<const Checkpoint> expected = !last && next < counted.size()
                                                                   && !counted.isForgotten(next)
                                                               ? counted.at(next)
                                                               : nullptr;
        QString message = QStringLiteral("As páginas geradas divergiram da contagem de páginas na página %1 "
                                         "(linha %2, etapa %3; contada: linha %4, etapa %5)")
                              .arg(next)
                              .arg(m_cursor.row)
                              .arg(int(m_cursor.step))
                              .arg(expected ? expected->cursor.row : -1)
                              .arg(expected ? int(expected->cursor.step) : -1);
        if (expected)
            message += QStringLiteral("; gerada/contada: ") + cursorDifference(m_cursor, expected->cursor);
        throw std::logic_error(message.toStdString());
    }
    m_lastPagePrimitives = m_page->primitives().size();
    // Reached only after the check above, so a page that differs from the count never gets to the
    // sink.
    m_sink(*m_page);
    m_page.reset();
    // Thrown from deep inside a step, this stops the walk before anything is placed on a page
    // nobody asked for.
    if (++m_pageIndex > m_lastPage)
        throw PageLimit();
}

// Whatever the new page must know, such as pending or bandOffset, has to be in the cursor before
// this call, because startPage() saves it while counting.
void Generator::breakPage()
{
    finishPage();
    startPage();
}

bool Generator::atPageTop() const
{
    return m_y <= m_bodyTop + kEpsilon;
}

QPointF Generator::at(double y) const
{
    return {m_report.pageSetup().marginsMm.left(), y};
}

// The flags form one list, bands first and then components; restore() reads them back in that
// order.
Checkpoint Generator::snapshot() const
{
    Checkpoint checkpoint;
    checkpoint.cursor = m_cursor;
    checkpoint.visibility.reserve(m_bands.size() + m_components.size());
    for (const Band* band : m_bands)
        checkpoint.visibility.push_back(band->isVisible());
    for (const Component* component : m_components)
        checkpoint.visibility.push_back(component->isVisible());
    checkpoint.owner = m_report.saveOwnerState();
    return checkpoint;
}

// Works only with the bands and components the checkpoint was taken from, or matching copies. The
// vertical position and the page are not part of it: measuring leaves them alone, and startPage()
// sets them anew.
void Generator::restore(const Checkpoint& checkpoint)
{
    m_cursor = checkpoint.cursor;
    size_t i = 0;
    for (Band* band : m_bands)
        band->setVisible(checkpoint.visibility[i++]);
    for (Component* component : m_components)
        component->setVisible(checkpoint.visibility[i++]);
    m_report.restoreOwnerState(checkpoint.owner);
    if (hasRow(m_cursor.row))
        m_data->seek(m_cursor.row);
}

} // namespace report
