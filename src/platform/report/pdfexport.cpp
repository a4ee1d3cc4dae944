#include "pdfexport.h"

#include "detail/pdfdocument.h"
#include "detail/pdfpageworkers.h"
#include "generator.h"
#include "pdfdevice.h"
#include "report.h"
#include "textmetrics.h"

#include <QThread>

#include <algorithm>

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
    detail::PdfPageWorkers workers(document.fonts(), PdfDevice::kDefaultCompression, threads,
                                   [&](const detail::PdfPageContent& page) {
                                       document.addPage(page);
                                       if (written)
                                           written(++pages);
                                   });
    generator.forEachPage(first, last, [&workers](Page& page) { workers.add(std::move(page)); });
    workers.finish();
    document.finish();
}

} // namespace report
