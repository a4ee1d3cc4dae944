/*
 * Scrolls, zooms and paints one page at a time. generate() counts the pages while letting events
 * through and only then creates the page cache, whose presence tells pageCount(), generator() and
 * print() that the report is ready. gotoPage() has the page built and makes it current;
 * paintEvent() takes only what the cache already holds. Zoom setting and viewport size feed
 * pixelsPerMm(), from which the scroll ranges, page origin, found mark and painting all follow, so
 * a change of either must go through updateScrollBars().
 */
#include "viewer.h"

#include "generator.h"
#include "pagecache.h"
#include "painterdevice.h"
#include "report.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace report {

namespace {

constexpr int kDeadSpace = 30;
// How long the count runs between two turns of the event loop: Esc and closing are seen at
// once, and the turns cost the count nothing, however long its pages take.
constexpr qint64 kEventsEveryMs = 40;
// A marker pen's yellow.
const QColor kFoundMark(255, 232, 64);

} // namespace

Viewer::Viewer(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("viewer"));
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

Viewer::~Viewer() = default;

void Viewer::setReport(Report* report)
{
    // Sent before anything is dropped, so listeners can let go of the generator while it still
    // exists.
    emit pagesReplaced();
    m_found = FoundText();
    m_report = report;
    // The cache was made from the generator, so it goes first.
    m_cache.reset();
    m_generator.reset();
    m_currentPage = 0;
    updateScrollBars();
    viewport()->update();
}

bool Viewer::generate()
{
    emit pagesReplaced();
    m_found = FoundText();
    m_cache.reset();
    m_generator = std::make_unique<Generator>(*m_report);
    m_currentPage = 0;
    m_cancelled = false;
    // Only a window that was visible at the start can count as closed; otherwise generating in a
    // hidden window would cancel itself.
    const bool shownAtStart = window()->isVisible();
    const QLocale locale;
    QElapsedTimer sinceEvents;
    const bool done = m_generator->prepare([&](int pages) {
        // The timer is not valid on the first call, so progress shows at once. It restarts after
        // the events are handled, leaving their time out of the interval.
        if (!sinceEvents.isValid() || sinceEvents.elapsed() >= kEventsEveryMs) {
            setStatus(tr("Calculando página %1 ...").arg(locale.toString(pages)));
            QCoreApplication::processEvents();
            sinceEvents.start();
        }
        return !m_cancelled && !(shownAtStart && !window()->isVisible());
    });
    if (!done) {
        // The cache is still null here, so the viewer goes on reporting zero pages.
        m_generator.reset();
        setStatus(tr("Geração cancelada"));
        return false;
    }
    m_cache = std::make_unique<PageCache>(*m_generator);
    // The current page was set to 0 above, so gotoPage() does not take page 1 for the one already
    // shown.
    gotoPage(1);
    return true;
}

int Viewer::pageCount() const
{
    // While the pages are being counted there is no page to go to yet.
    return m_cache ? m_generator->pageCount() : 0;
}

Generator* Viewer::generator() const
{
    // The generator already exists during counting; testing the cache keeps it from callers until
    // the count is done.
    return m_cache ? m_generator.get() : nullptr;
}

void Viewer::showFound(const FoundText& found)
{
    if (!found.isValid() || found.page >= pageCount())
        return;
    gotoPage(found.page + 1);
    // Set after gotoPage(), which may throw; foundRect() then finds the mark's page current.
    m_found = found;
    // The mark is centred when it is out of sight, so the lines around it show too.
    const QRect mark = foundRect();
    const QRect sight = viewport()->rect();
    if (!sight.contains(mark)) {
        QScrollBar* vertical = verticalScrollBar();
        QScrollBar* horizontal = horizontalScrollBar();
        // Each axis moves only if the mark sticks out along it. In a viewport 600 pixels high, a
        // mark centred at y 900 raises the value by about 600, within the bar's range.
        if (mark.top() < 0 || mark.bottom() > sight.bottom())
            vertical->setValue(vertical->value() + mark.center().y() - sight.center().y());
        if (mark.left() < 0 || mark.right() > sight.right())
            horizontal->setValue(horizontal->value() + mark.center().x() - sight.center().x());
    }
    viewport()->update();
}

void Viewer::clearFound()
{
    m_found = FoundText();
    viewport()->update();
}

QRect Viewer::foundRect() const
{
    // The found page is 0-based and the current page 1-based.
    if (!m_found.isValid() || m_found.page + 1 != m_currentPage)
        return QRect();
    const std::shared_ptr<const Page> page = m_cache->cached(m_found.page);
    if (!page)
        return QRect();
    const QRectF range = PainterDevice::textRange(*viewport(), *page, m_found.primitive, m_found.start,
                                                  m_found.length, pixelsPerMm());
    return range.translated(pageOrigin()).toAlignedRect();
}

void Viewer::setZoomSetting(ZoomSetting setting)
{
    m_zoomSetting = setting;
    updateScrollBars();
    viewport()->update();
}

void Viewer::setZoomPercentage(int percentage)
{
    m_zoomPercentage = std::max(1, percentage);
    setZoomSetting(ZoomSetting::Percentage);
}

QSizeF Viewer::pageSizeMm() const
{
    return m_report ? m_report->pageSetup().pageSizeMm() : QSizeF(210, 297);
}

// Page 210 mm wide in a viewport 900 pixels wide: (900 - 60) / 210 = 4 pixels per mm for
// PageWidth. At 96 dpi, 100 % gives 96 / 25.4, about 3.78. The floor of 1 pixel keeps the scale
// positive when the viewport is smaller than its margins.
double Viewer::pixelsPerMm() const
{
    const QSizeF page = pageSizeMm();
    const double width = std::max(1, viewport()->width() - 2 * kDeadSpace) / page.width();
    const double height = std::max(1, viewport()->height() - 2 * kDeadSpace) / page.height();
    switch (m_zoomSetting) {
    case ZoomSetting::PageWidth:
        return width;
    case ZoomSetting::WholePage:
        return std::min(width, height);
    case ZoomSetting::Percentage:
        break;
    }
    return m_zoomPercentage / 100.0 * logicalDpiX() / 25.4;
}

void Viewer::firstPage()
{
    gotoPage(1);
}

void Viewer::priorPage()
{
    gotoPage(m_currentPage - 1);
}

void Viewer::nextPage()
{
    gotoPage(m_currentPage + 1);
}

void Viewer::lastPage()
{
    gotoPage(pageCount());
}

void Viewer::gotoPage(int page)
{
    if (pageCount() == 0)
        return;
    // The count is at least 1 here, as the clamp needs. Going back from page 1 asks for 0, becomes
    // 1 and ends at the next test without a signal.
    page = std::clamp(page, 1, pageCount());
    if (page == m_currentPage)
        return;
    // Built here, where a failing handler reaches the caller, so painting never builds.
    m_cache->page(page - 1);
    // Changed only once the page is built, so a failure leaves the former page current.
    m_currentPage = page;
    const QLocale locale;
    setStatus(tr("Página %1 de %2").arg(locale.toString(page), locale.toString(pageCount())));
    updateScrollBars();
    viewport()->update();
    emit pageChanged(page);
}

bool Viewer::print(const ReportPrinter::Progress& progress)
{
    if (!m_cache)
        return false;
    ReportPrinter printer(*m_generator, this);
    if (m_printDialog)
        printer.setDialog(m_printDialog);
    printer.setProgress(progress);
    setUpdatesEnabled(false);
    // Turns updates back on however print() ends, exceptions included.
    struct Repaint
    {
        Viewer* viewer;
        ~Repaint() { viewer->setUpdatesEnabled(true); }
    } repaint{this};
    return printer.print();
}

void Viewer::setStatus(const QString& text)
{
    if (text == m_status)
        return;
    m_status = text;
    emit statusChanged(text);
}

void Viewer::updateScrollBars()
{
    const QSizeF page = pageSizeMm() * pixelsPerMm();
    const int width = int(page.width()) + 2 * kDeadSpace;
    const int height = int(page.height()) + 2 * kDeadSpace;
    horizontalScrollBar()->setPageStep(viewport()->width());
    // A maximum of 0 means that page and margins fit, which pageOrigin() relies on to centre the
    // page.
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
}

void Viewer::resizeEvent(QResizeEvent* event)
{
    // The fitting zooms depend on the viewport's size, so the ranges change with it.
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

QPoint Viewer::pageOrigin() const
{
    int left = kDeadSpace - horizontalScrollBar()->value();
    // A page that fits is centred: 600 pixels wide in a viewport of 1000, it starts at 200. A
    // wider one follows the scroll bar.
    if (horizontalScrollBar()->maximum() == 0) {
        const double width = pageSizeMm().width() * pixelsPerMm();
        left = std::max(kDeadSpace, int((viewport()->width() - width) / 2));
    }
    return QPoint(left, kDeadSpace - verticalScrollBar()->value());
}

void Viewer::paintEvent(QPaintEvent*)
{
    const std::shared_ptr<const Page> page = m_cache && m_currentPage > 0 ? m_cache->cached(m_currentPage - 1)
                                                                          : nullptr;
    if (!page)
        return;
    const double scale = pixelsPerMm();
    const QSizeF size = pageSizeMm() * scale;
    const QPoint origin = pageOrigin();
    QPainter painter(viewport());
    painter.fillRect(QRectF(origin, size), palette().color(QPalette::Base));
    // Under the page's own drawing, so the text stays readable on the mark.
    const QRect mark = foundRect();
    if (!mark.isEmpty())
        painter.fillRect(mark, kFoundMark);
    // The mark is already in viewport pixels, so it is filled before this shift; the page's
    // primitives are drawn relative to its corner.
    painter.translate(origin);
    PainterDevice(painter, scale).paint(*page);
}

} // namespace report
