#include "pdfexport.h"

#include "detail/pdfdocument.h"
#include "detail/pdfpagebuilders.h"
#include "detail/pdfpageworkers.h"
#include "generator.h"
#include "pdfdevice.h"
#include "report.h"
#include "textmetrics.h"

#include <QThread>

#include <algorithm>
#include <memory>
#include <vector>

namespace report {

int PdfExport::threadCount(int threads)
{
    return threads > 0 ? threads : std::clamp(QThread::idealThreadCount(), 1, kMaxThreads);
}

void PdfExport::write(Generator& generator, const QString& path, int first, int last, int threads,
                      const std::function<void(int written)>& written)
{
    if (!generator.isPrepared())
        generator.prepare();
    if (last < 0)
        last = generator.pageCount() - 1;
    threads = threadCount(threads);
    if (threads == 1) {
        PdfDevice device(path, generator.report().jobName());
        device.setCreationTime(generator.printTime());
        int pages = 0;
        generator.forEachPage(first, last, [&](const Page& page) {
            device.addPage(page);
            if (written)
                written(++pages);
        });
        device.finish();
        return;
    }
    TextMetrics::installFontSubstitutes();
    int pages = 0;
    detail::PdfDocument document(path, generator.report().jobName());
    document.setCreationTime(generator.printTime());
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
        detail::PdfPageBuilders(builders, document.fonts(), PdfDevice::kDefaultCompression, addPage)
            .run(first, last);
    } else {
        detail::PdfPageWorkers workers(document.fonts(), PdfDevice::kDefaultCompression, threads, addPage);
        generator.forEachPage(first, last, [&workers](Page& page) { workers.add(std::move(page)); });
        workers.finish();
    }
    document.finish();
}

} // namespace report
