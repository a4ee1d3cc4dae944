#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace report {
class Generator;
class Report;
} // namespace report

namespace report::detail {

class PdfDocument;
class PdfPageBuilders;

// A PDF file built while its pages are still being counted: the caller's thread counts, and
// copies of the layout, one a thread, build, draw and compress each page as soon as the page
// after it is counted. Pages print the page count as texts written once it is known.
class PdfCountingExport
{
public:
    using Written = std::function<void(int written)>;

    // Once `counting` has counted its first page, on the thread that counts: null when the
    // layout makes no copies of itself.
    static std::unique_ptr<PdfCountingExport> start(Generator& counting, const QString& path, int first,
                                                    int last, int threads, const Written& written);
    ~PdfCountingExport();
    PdfCountingExport(const PdfCountingExport&) = delete;
    PdfCountingExport& operator=(const PdfCountingExport&) = delete;

    // After each page counted: gives the copies what they can build and writes what they built.
    void addCounted();
    // Once the count has ended: the rest of the pages, then the file in place.
    void finish();

private:
    explicit PdfCountingExport(Generator& counting);

    Generator& m_counting;
    std::vector<std::shared_ptr<Report>> m_copies;
    std::vector<std::unique_ptr<Generator>> m_generators;
    std::unique_ptr<PdfDocument> m_document;
    Written m_written;
    int m_pages = 0;
    // Last, so its threads end before the copies and the document they use go.
    std::unique_ptr<PdfPageBuilders> m_builders;
};

} // namespace report::detail
