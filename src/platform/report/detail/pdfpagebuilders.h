#pragma once

#include "platform/exec/canceltoken.h"
#include "platform/exec/orderedexecutor.h"

#include "../page.h"
#include "pdfpagecontent.h"

#include <functional>
#include <memory>
#include <vector>

namespace report {
class Generator;
} // namespace report

namespace report::detail {

class PdfContentDevice;
class PdfFontSet;

// Builds pages on several threads at once, each with a generator of its own over its own copy
// of the layout, draws and compresses them on the thread that built them, and hands them back
// in page order on the caller's thread: only compressed pages cross between threads. The
// caller's thread builds too, with the first generator, whenever it would otherwise wait. Pages
// can be given while the reference generator still counts them on the caller's thread. A
// fixed window of pages is in flight, so memory does not grow with the report. A copy is
// checked, not trusted: the first page each copy builds is built again on the reference
// generator once the count has ended, and a page that differs fails the run, naming the
// component.
class PdfPageBuilders
{
public:
    using Sink = std::function<void(const PdfPageContent&)>;

    // One generator a thread, the caller's first; those other than `reference` build on
    // copies of its layout. They must outlive this.
    PdfPageBuilders(std::vector<Generator*> generators, Generator& reference, PdfFontSet& fonts,
                    int compression, Sink sink, exec::CancelToken token = {});
    // Stops the other threads once they finish the pages in hand.
    ~PdfPageBuilders();
    PdfPageBuilders(const PdfPageBuilders&) = delete;
    PdfPageBuilders& operator=(const PdfPageBuilders&) = delete;

    // Each page handed back is forgotten by the reference generator (Generator::forgetPage),
    // but for the first, from which the pages can all be built again in order, and those the
    // check of the copies builds again.
    void forgetHandedBack() { m_forget = true; }
    // Builds pages first..last (0-based, inclusive; -1 for the last page counted) and hands
    // each back: start(), then finish(). Throws as finish() does.
    void run(int first, int last);
    // The pages to build, the reference's count still going on or not.
    void start(int first, int last);
    // Gives the threads the batches of pages the count has reached, handing back what is
    // done; throws as finish() does.
    void addCounted();
    // Once the count has ended: gives the rest of the pages and hands every one back, then
    // checks the copies. Rethrows, in page order, what building or drawing a page threw;
    // throws std::runtime_error when a copy built a page unlike the reference's; throws
    // exec::Cancelled once the token is.
    void finish();

private:
    // Gives the batch from m_next when the count has reached its end, or, with `all`, the
    // count having ended, whatever is left of it; false when there is none to give.
    bool addBatch(bool all);
    exec::OrderedExecutor::Options executorOptions();
    // Throws when `built`, page `index` as a copy built it, differs from the caller's.
    void checkCopy(const Page& built, int index) const;
    void forget(int first, int last);

    std::vector<Generator*> m_generators;
    Generator& m_reference;
    PdfFontSet& m_fonts;
    const int m_compression;
    Sink m_sink;
    // One a thread, made on it, indexed as the executor numbers threads.
    std::vector<std::unique_ptr<PdfContentDevice>> m_devices;
    // Whether the thread's copy has built a page yet, each touched by its own thread only.
    std::vector<char> m_copyBuilt;
    // The first page each copy built, with its index, to check once the count has ended.
    std::vector<std::pair<int, Page>> m_toCheck;
    int m_first = 0;
    int m_next = 0;
    int m_last = -1;
    bool m_forget = false;
    // Last, so its threads are joined before the devices they draw on go.
    exec::OrderedExecutor m_executor;
};

} // namespace report::detail
