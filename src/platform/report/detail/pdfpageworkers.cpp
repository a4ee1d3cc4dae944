#include "pdfpageworkers.h"

#include "pdfcontentdevice.h"

#include <algorithm>

namespace report::detail {

namespace {

// Pages in flight per worker: enough to keep each busy while the caller builds the next.
constexpr size_t kPagesPerWorker = 4;

} // namespace

PdfPageWorkers::PdfPageWorkers(PdfFontSet& fonts, int compression, int threads, Sink sink)
    : m_sink(std::move(sink))
    , m_window(kPagesPerWorker * size_t(std::max(1, threads)))
    , m_callerDevice(std::make_unique<PdfContentDevice>(fonts, compression))
{
    for (int i = 1; i < threads; ++i)
        m_threads.emplace_back([this, &fonts, compression] { work(fonts, compression); });
}

PdfPageWorkers::~PdfPageWorkers()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_queued.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void PdfPageWorkers::work(PdfFontSet& fonts, int compression)
{
    PdfContentDevice device(fonts, compression);
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_queued.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
        if (m_stopping)
            return;
        Job* job = m_waiting.front();
        m_waiting.pop_front();
        draw(*job, device, lock);
        m_drawn.notify_all();
    }
}

void PdfPageWorkers::draw(Job& job, PdfContentDevice& device, std::unique_lock<std::mutex>& lock)
{
    lock.unlock();
    try {
        renderPage(job.page, device);
        job.content = std::move(device.content());
    } catch (...) {
        job.error = std::current_exception();
    }
    lock.lock();
    job.done = true;
}

void PdfPageWorkers::add(Page&& page)
{
    auto job = std::make_unique<Job>(std::move(page));
    std::unique_lock<std::mutex> lock(m_mutex);
    m_waiting.push_back(job.get());
    m_inFlight.push_back(std::move(job));
    m_queued.notify_one();
    while (!m_inFlight.empty() && handBack(lock, m_inFlight.size() >= m_window)) {}
}

void PdfPageWorkers::finish()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_inFlight.empty())
        handBack(lock, true);
}

bool PdfPageWorkers::handBack(std::unique_lock<std::mutex>& lock, bool wait)
{
    Job* oldest = m_inFlight.front().get();
    while (wait && !oldest->done) {
        if (m_waiting.empty()) {
            m_drawn.wait(lock, [oldest] { return oldest->done; });
        } else {
            Job* job = m_waiting.front();
            m_waiting.pop_front();
            draw(*job, *m_callerDevice, lock);
        }
    }
    if (!oldest->done)
        return false;
    const std::unique_ptr<Job> job = std::move(m_inFlight.front());
    m_inFlight.pop_front();
    lock.unlock();
    if (job->error) {
        lock.lock();
        std::rethrow_exception(job->error);
    }
    m_sink(job->content);
    lock.lock();
    return true;
}

} // namespace report::detail
