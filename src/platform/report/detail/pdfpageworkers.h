#pragma once

#include "../page.h"
#include "pdfpagecontent.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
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

    PdfPageWorkers(PdfFontSet& fonts, int compression, int threads, Sink sink);
    // Stops the workers once they finish the page in hand; pages not handed back are dropped.
    ~PdfPageWorkers();
    PdfPageWorkers(const PdfPageWorkers&) = delete;
    PdfPageWorkers& operator=(const PdfPageWorkers&) = delete;

    // Queues a page; hands back the pages done before it, waiting while the window is full.
    // Rethrows, in page order, what drawing a page threw.
    void add(Page&& page);
    // Waits for every page queued and hands it back.
    void finish();

private:
    struct Job
    {
        explicit Job(Page&& page)
            : page(std::move(page))
        {}
        Page page;
        PdfPageContent content;
        std::exception_ptr error;
        bool done = false;
    };

    void work(PdfFontSet& fonts, int compression);
    // Draws the page of a job taken from the waiting queue, outside the lock.
    static void draw(Job& job, PdfContentDevice& device, std::unique_lock<std::mutex>& lock);
    // Hands back the oldest page; waits for it when `wait`. False when it was not done.
    bool handBack(std::unique_lock<std::mutex>& lock, bool wait);

    Sink m_sink;
    size_t m_window;
    std::unique_ptr<PdfContentDevice> m_callerDevice;
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_drawn;
    std::deque<std::unique_ptr<Job>> m_inFlight;
    std::deque<Job*> m_waiting;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace report::detail
