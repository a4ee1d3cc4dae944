#include "pdfexport.h"

#include "detail/pdfcountingexport.h"
#include "detail/pdfdocument.h"
#include "detail/pdfpagebuilders.h"
#include "detail/pdfpageworkers.h"
#include "pdfdevice.h"
#include "platform/exec/cancelled.h"
#include "report.h"
#include "textmetrics.h"

#include <QThread>

#include <algorithm>
#include <memory>
#include <vector>

namespace report {

namespace {

// Pages built for a file print the page count once it is known, so they can be built before
// the count ends; the generator prints it at once again for any other use.
class PageCountWaits
{
public:
    explicit PageCountWaits(Generator& generator)
        : m_generator(generator)
    {
        m_generator.setPageCountWaits(true);
    }
    ~PageCountWaits() { m_generator.setPageCountWaits(false); }
    PageCountWaits(const PageCountWaits&) = delete;
    PageCountWaits& operator=(const PageCountWaits&) = delete;

private:
    Generator& m_generator;
};

// Counts the pages, building them on copies of the layout meanwhile when it makes copies and
// there are several threads; true when the file was written so. Without copies, or once a
// handler changes texts while counting (a page's texts then depend on the pages built before
// it), the pages are only counted here.
bool countWhileWriting(Generator& generator, const QString& path, int first, int last, int threads,
                       const std::function<void(int written)>& written, const Generator::Progress& counting)
{
    std::unique_ptr<detail::PdfCountingExport> exporting;
    bool onCopies = threads > 1;
    const bool counted = generator.prepare([&](int pages) {
        if (counting && !counting(pages))
            return false;
        if (onCopies && generator.textsChangedWhileCounting()) {
            exporting.reset();
            onCopies = false;
        }
        if (onCopies && !exporting) {
            exporting = detail::PdfCountingExport::start(generator, path, first, last, threads, written);
            onCopies = exporting != nullptr;
        }
        if (exporting)
            exporting->addCounted();
        return true;
    });
    if (!counted)
        throw exec::Cancelled();
    if (!exporting)
        return false;
    exporting->finish();
    return true;
}

} // namespace

int PdfExport::threadCount(int threads)
{
    return threads > 0 ? threads : std::clamp(QThread::idealThreadCount(), 1, kMaxThreads);
}

void PdfExport::write(Generator& generator, const QString& path, int first, int last, int threads,
                      const std::function<void(int written)>& written, const Generator::Progress& counting)
{
    threads = threadCount(threads);
    const PageCountWaits waits(generator);
    if (!generator.isPrepared()
        && countWhileWriting(generator, path, first, last, threads, written, counting))
        return;
    if (last < 0)
        last = generator.pageCount() - 1;
    if (threads == 1) {
        PdfDevice device(path, generator.report().jobName());
        device.setCreationTime(generator.printTime());
        int pages = 0;
        generator.forEachPage(first, last, [&](const Page& page) {
            device.addPage(page);
            if (written)
                written(++pages);
        });
        device.setPageCount(generator.pageCount());
        device.finish();
        return;
    }
    TextMetrics::installFontSubstitutes();
    int pages = 0;
    detail::PdfDocument document(path, generator.report().jobName());
    document.setCreationTime(generator.printTime());
    document.setThreads(threads);
    const auto addPage = [&](const detail::PdfPageContent& page) {
        document.addPage(page);
        if (written)
            written(++pages);
    };
    // Copies of the layout let every thread build pages, not only draw them; a page whose
    // texts depend on the pages before it can only be built in order.
    std::vector<std::shared_ptr<Report>> copies;
    std::vector<std::unique_ptr<Generator>> copyGenerators;
    std::vector<Generator*> builders{&generator};
    if (!generator.textsChangedWhileCounting()) {
        for (int i = 1; i < threads; ++i) {
            std::shared_ptr<Report> copy = generator.report().makeCopy();
            if (!copy)
                break;
            copies.push_back(copy);
            copyGenerators.push_back(std::make_unique<Generator>(*copy, generator));
            builders.push_back(copyGenerators.back().get());
        }
    }
    // The threads end before the document is finished: the faces they met are bytes of the
    // document's own.
    if (int(builders.size()) == threads) {
        detail::PdfPageBuilders(builders, generator, document.fonts(), PdfDevice::kDefaultCompression,
                                addPage)
            .run(first, last);
    } else {
        detail::PdfPageWorkers workers(document.fonts(), PdfDevice::kDefaultCompression, threads, addPage);
        generator.forEachPage(first, last, [&workers](Page& page) { workers.add(std::move(page)); });
        workers.finish();
    }
    document.setPageCount(generator.pageCount());
    document.finish();
}

} // namespace report
