#pragma once

#include "platform/exec/canceltoken.h"
#include "platform/exec/orderedexecutor.h"

#include "pdfpagecontent.h"

#include <functional>
#include <memory>
#include <vector>

namespace report {
class Generator;
class Page;
} // namespace report

namespace report::detail {

class PdfContentDevice;
class PdfFontSet;

// Builds pages on several threads at once, each with a generator of its own over its own copy
// of the layout, draws and compresses them on the thread that built them, and hands them back
// in page order on the caller's thread: only compressed pages cross between threads. The
// caller's thread builds too, with the first generator, whenever it would otherwise wait. A
// fixed window of pages is in flight, so memory does not grow with the report. A copy is
// checked, not trusted: the first page each copy builds is built again on the caller's
// generator, and a page that differs fails the run, naming the component.
class PdfPageBuilders
{
public:
    using Sink = std::function<void(const PdfPageContent&)>;

    // One generator a thread, the caller's first; they must outlive this.
    PdfPageBuilders(std::vector<Generator*> generators, PdfFontSet& fonts, int compression, Sink sink,
                    exec::CancelToken token = {});
    // Stops the other threads once they finish the pages in hand.
    ~PdfPageBuilders();
    PdfPageBuilders(const PdfPageBuilders&) = delete;
    PdfPageBuilders& operator=(const PdfPageBuilders&) = delete;

    // Builds pages first..last (0-based, inclusive) and hands each back; rethrows, in page
    // order, what building or drawing a page threw; throws std::runtime_error when a copy
    // builds a page unlike the caller's; throws exec::Cancelled once the token is.
    void run(int first, int last);

private:
    exec::OrderedExecutor::Options executorOptions();
    // Throws when `built`, page `index` as a copy built it, differs from the caller's.
    void checkCopy(const Page& built, int index) const;

    std::vector<Generator*> m_generators;
    PdfFontSet& m_fonts;
    const int m_compression;
    Sink m_sink;
    // One a thread, made on it, indexed as the executor numbers threads.
    std::vector<std::unique_ptr<PdfContentDevice>> m_devices;
    // Whether the thread's copy has built a page yet, each touched by its own thread only.
    std::vector<char> m_copyBuilt;
    // Last, so its threads are joined before the devices they draw on go.
    exec::OrderedExecutor m_executor;
};

} // namespace report::detail
