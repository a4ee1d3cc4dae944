#include "pdfpagebuilders.h"

#include "../generator.h"
#include "pdfcontentdevice.h"

#include <algorithm>

namespace report::detail {

namespace {

// Pages built in one go: a checkpoint restored a batch, and few hand-overs.
constexpr int kPagesPerBatch = 4;
// Batches in flight per thread: enough that no thread waits for the one handing pages back.
constexpr size_t kBatchesPerThread = 2;

} // namespace

PdfPageBuilders::PdfPageBuilders(std::vector<Generator*> generators, PdfFontSet& fonts, int compression,
                                 Sink sink)
    : m_generators(std::move(generators))
    , m_sink(std::move(sink))
    , m_window(kBatchesPerThread * std::max<size_t>(1, m_generators.size()))
    , m_callerDevice(std::make_unique<PdfContentDevice>(fonts, compression))
{
    for (size_t i = 1; i < m_generators.size(); ++i) {
        Generator* generator = m_generators[i];
        m_threads.emplace_back(
            [this, generator, &fonts, compression] { work(*generator, fonts, compression); });
    }
}

PdfPageBuilders::~PdfPageBuilders()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void PdfPageBuilders::run(int first, int last)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_next = first;
    m_last = last;
    m_changed.notify_all();
    while (m_next <= m_last || !m_inFlight.empty()) {
        if (!m_inFlight.empty() && m_inFlight.front()->done) {
            const std::unique_ptr<Batch> batch = std::move(m_inFlight.front());
            m_inFlight.pop_front();
            m_changed.notify_all();
            lock.unlock();
            if (batch->error)
                std::rethrow_exception(batch->error);
            for (const PdfPageContent& page : batch->pages)
                m_sink(page);
            lock.lock();
            continue;
        }
        if (Batch* batch = take()) {
            lock.unlock();
            build(*batch, *m_generators.front(), *m_callerDevice);
            lock.lock();
            batch->done = true;
            continue;
        }
        m_changed.wait(lock);
    }
}

void PdfPageBuilders::work(Generator& generator, PdfFontSet& fonts, int compression)
{
    PdfContentDevice device(fonts, compression);
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        Batch* batch = nullptr;
        // The thread stays until stopped, even with no pages left: the faces it found for the
        // document live in its font engines, which the document reads when it finishes.
        m_changed.wait(lock, [this, &batch] { return m_stopping || (batch = take()) != nullptr; });
        if (!batch)
            return;
        lock.unlock();
        build(*batch, generator, device);
        lock.lock();
        batch->done = true;
        m_changed.notify_all();
    }
}

PdfPageBuilders::Batch* PdfPageBuilders::take()
{
    if (m_stopping || m_next > m_last || m_inFlight.size() >= m_window)
        return nullptr;
    auto batch = std::make_unique<Batch>();
    batch->first = m_next;
    batch->last = std::min(m_last, m_next + kPagesPerBatch - 1);
    m_next = batch->last + 1;
    m_inFlight.push_back(std::move(batch));
    return m_inFlight.back().get();
}

void PdfPageBuilders::build(Batch& batch, Generator& generator, PdfContentDevice& device)
{
    try {
        generator.forEachPage(batch.first, batch.last, [&](const Page& page) {
            renderPage(page, device);
            batch.pages.push_back(std::move(device.content()));
        });
    } catch (...) {
        batch.error = std::current_exception();
    }
}

} // namespace report::detail
