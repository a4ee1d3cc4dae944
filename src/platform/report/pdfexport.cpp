#include "pdfexport.h"

#include "generator.h"
#include "pdfdevice.h"
#include "report.h"

namespace report {

void PdfExport::write(Generator& generator, const QString& path, int first, int last)
{
    if (!generator.isPrepared())
        generator.prepare();
    if (last < 0)
        last = generator.pageCount() - 1;
    PdfDevice device(path, generator.report().jobName());
    device.setCreationTime(generator.printTime());
    generator.forEachPage(first, last, [&device](const Page& page) { device.addPage(page); });
    device.finish();
}

} // namespace report
