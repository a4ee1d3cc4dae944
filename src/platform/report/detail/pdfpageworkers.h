#pragma once

#include "platform/exec/canceltoken.h"
#include "platform/exec/orderedexecutor.h"

#include "../page.h"
#include "pdfpagecontent.h"

#include <functional>
#include <memory>
#include <vector>

namespace report::detail {

class PdfContentDevice;
class PdfFontSet;

// Draws pages into PDF content streams, compressed, on `threads` threads, the caller's among
// them, and hands them back in the order they came, on the caller's thread. The caller draws
// whenever it would otherwise wait, so two threads keep two cores busy without a third
// competing for them. A fixed window of pages is in flight, so memory does not grow with the
// report.
class PdfPageWorkers
{
public:
    using Sink = std::function<void(const PdfPageContent&)>;

    PdfPageWorkers(PdfFontSet& fonts, int compression, int threads, Sink sink, exec::CancelToken token = {});
    // Stops the workers once they finish the page in hand; pages not handed back are dropped.
    ~PdfPageWorkers();
    PdfPageWorkers(const PdfPageWorkers&) = delete;
    PdfPageWorkers& operator=(const PdfPageWorkers&) = delete;

    // Queues a page; hands back the pages done before it, waiting while the window is full.
    // Rethrows, in page order, what drawing a page threw; throws exec::Cancelled once the
    // token is.
    void add(Page&& page);
    // Waits for every page queued and hands it back.
    void finish();

private:
    exec::OrderedExecutor::Options executorOptions();

    PdfFontSet& m_fonts;
    const int m_compression;
    Sink m_sink;
    // One a thread, made on it, indexed as the executor numbers threads.
    std::vector<std::unique_ptr<PdfContentDevice>> m_devices;
    // Last, so its threads are joined before the devices they draw on go.
    exec::OrderedExecutor m_executor;
};

} // namespace report::detail
