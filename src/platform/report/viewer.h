#pragma once

#include "pagesearch.h"
#include "reportprinter.h"

#include <QAbstractScrollArea>

#include <memory>

namespace report {

class Generator;
class PageCache;
class Report;

// Shows one page of a report at a time, generated on demand: navigation, zoom, status text
// and printing of the report shown. The scroll bars move within the current page.
class Viewer : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum class ZoomSetting { WholePage, PageWidth, Percentage };

    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    Report* report() const { return m_report; }
    // Shows `report` from its next generation on; the report is not owned.
    void setReport(Report* report);
    // Counts the pages, keeping the window responsive and reporting progress in the status
    // text, then shows the first page. False when cancelled (cancel() or the window closing).
    bool generate();
    void cancel() { m_cancelled = true; }

    // 0 until generation has counted every page.
    int pageCount() const;
    // The generator of the pages shown; null until generation has counted every page.
    Generator* generator() const;
    // 1-based; 0 before generation.
    int currentPage() const { return m_currentPage; }
    const QString& statusText() const { return m_status; }

    ZoomSetting zoomSetting() const { return m_zoomSetting; }
    void setZoomSetting(ZoomSetting setting);
    int zoomPercentage() const { return m_zoomPercentage; }
    // Switches the zoom setting to Percentage.
    void setZoomPercentage(int percentage);
    // Device pixels per millimetre at the current zoom.
    double pixelsPerMm() const;

    // Goes to the page of `found`, marks its characters and scrolls them into view.
    void showFound(const FoundText& found);
    void clearFound();
    const FoundText& shownFound() const { return m_found; }
    // The mark of shownFound() in viewport pixels; empty when it is not on the page shown.
    QRect foundRect() const;

    // Replaces the print dialog, for tests.
    void setPrintDialog(ReportPrinter::Dialog dialog) { m_printDialog = std::move(dialog); }

public slots:
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    // Pages outside the document go to the nearest one.
    void gotoPage(int page);
    // Prints the report shown, with its own print settings; false when the dialog was cancelled,
    // progress stopped it or nothing is shown yet. progress may let events through: the viewer
    // does not repaint meanwhile, as its pages are being built.
    bool print(const report::ReportPrinter::Progress& progress = {});

signals:
    void pageChanged(int page);
    void statusChanged(const QString& text);
    // The pages shown are about to be replaced or dropped: a new report or a new generation.
    void pagesReplaced();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setStatus(const QString& text);
    void updateScrollBars();
    QSizeF pageSizeMm() const;
    QPoint pageOrigin() const;

    Report* m_report = nullptr;
    std::unique_ptr<Generator> m_generator;
    std::unique_ptr<PageCache> m_cache;
    ReportPrinter::Dialog m_printDialog;
    int m_currentPage = 0;
    QString m_status;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_zoomPercentage = 100;
    bool m_cancelled = false;
    FoundText m_found;
};

} // namespace report
