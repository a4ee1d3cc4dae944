#pragma once

#include "pdfpagecontent.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace report {
class Generator;
}

namespace report::detail {

class PdfContentDevice;
class PdfFontSet;

// Builds pages on several threads at once, each with a generator of its own over its own copy
// of the layout, draws and compresses them on the thread that built them, and hands them back
// in page order on the caller's thread: only compressed pages cross between threads. The
// caller's thread builds too, with the first generator, whenever it would otherwise wait. A
// fixed window of pages is in flight, so memory does not grow with the report.
class PdfPageBuilders
{
public:
    using Sink = std::function<void(const PdfPageContent&)>;

    // One generator a thread, the caller's first; they must outlive this.
    PdfPageBuilders(std::vector<Generator*> generators, PdfFontSet& fonts, int compression, Sink sink);
    // Stops the other threads once they finish the pages in hand. The faces a thread found
    // are its own: destroy this only after the document that uses them is finished.
    ~PdfPageBuilders();
    PdfPageBuilders(const PdfPageBuilders&) = delete;
    PdfPageBuilders& operator=(const PdfPageBuilders&) = delete;

    // Builds pages first..last (0-based, inclusive) and hands each back; rethrows, in page
    // order, what building or drawing a page threw.
    void run(int first, int last);

private:
    struct Batch
    {
        int first = 0;
        int last = 0;
        std::vector<PdfPageContent> pages;
        std::exception_ptr error;
        bool done = false;
    };

    void work(Generator& generator, PdfFontSet& fonts, int compression);
    // The next pages to build, or null when none is left or the window is full.
    Batch* take();
    static void build(Batch& batch, Generator& generator, PdfContentDevice& device);

    std::vector<Generator*> m_generators;
    Sink m_sink;
    size_t m_window;
    std::unique_ptr<PdfContentDevice> m_callerDevice;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<Batch>> m_inFlight;
    // Pages not yet taken; none until run() gives them.
    int m_next = 0;
    int m_last = -1;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace report::detail
