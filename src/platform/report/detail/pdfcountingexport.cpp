/*
 * Runs a PDF export alongside a page count still in progress. start() makes one layout copy and
 * generator per thread and hands them to the page builders, whose callback adds each built page to
 * the document and reports the running total. The counting thread then calls addCounted() as it
 * goes and finish() at the end.
 */
#include "pdfcountingexport.h"

#include "../generator.h"
#include "../pdfdevice.h"
#include "../report.h"
#include "pdfdocument.h"
#include "pdfpagebuilders.h"

namespace report::detail {

PdfCountingExport::PdfCountingExport(Generator& counting)
    : m_counting(counting)
{}

PdfCountingExport::~PdfCountingExport() = default;

std::unique_ptr<PdfCountingExport> PdfCountingExport::start(Generator& counting, const QString& path,
                                                            int first, int last, int threads,
                                                            const Written& written)
{
    std::unique_ptr<PdfCountingExport> exporting(new PdfCountingExport(counting));
    std::vector<Generator*> builders;
    for (int i = 0; i < threads; ++i) {
        std::shared_ptr<Report> copy = counting.report().makeCopy();
        if (!copy)
            return nullptr;
        exporting->m_copies.push_back(copy);
        exporting->m_generators.push_back(std::make_unique<Generator>(*copy, counting));
        builders.push_back(exporting->m_generators.back().get());
    }
    exporting->m_document = std::make_unique<PdfDocument>(path, counting.report().jobName());
    exporting->m_document->setCreationTime(counting.printTime());
    exporting->m_document->setThreads(threads);
    exporting->m_written = written;
    // The callback holds a raw pointer, which stays valid because the object lives on the heap and
    // only its owner moves when start() returns.
    PdfCountingExport* self = exporting.get();
    exporting->m_builders = std::make_unique<PdfPageBuilders>(
        builders, counting, exporting->m_document->fonts(), PdfDevice::kDefaultCompression,
        [self](const PdfPageContent& page) {
            self->m_document->addPage(page);
            if (self->m_written)
                self->m_written(++self->m_pages);
        });
    exporting->m_builders->forgetHandedBack();
    exporting->m_builders->start(first, last);
    return exporting;
}

void PdfCountingExport::addCounted()
{
    m_builders->addCounted();
}

void PdfCountingExport::finish()
{
    // The builders must finish first: the pages they still hold have to reach addPage() before the
    // document writes its page tree.
    m_builders->finish();
    m_document->setPageCount(m_counting.pageCount());
    m_document->finish();
}

} // namespace report::detail
