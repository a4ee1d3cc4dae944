#include "pdfexport.h"

#include "generator.h"
#include "pdfdevice.h"
#include "report.h"

namespace report {

void PdfExport::write(Generator& generator, const QString& path, int first, int last,
                      const std::function<void(int written)>& written)
{
    if (!generator.isPrepared())
        generator.prepare();
    if (last < 0)
        last = generator.pageCount() - 1;
    PdfDevice device(path, generator.report().jobName());
    int pages = 0;
    generator.forEachPage(first, last, [&](const Page& page) {
        device.addPage(page);
        if (written)
            written(++pages);
    });
    device.finish();
}

} // namespace report
