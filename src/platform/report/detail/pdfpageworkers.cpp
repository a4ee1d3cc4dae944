#include "pdfpageworkers.h"

#include "pdfcontentdevice.h"

#include <algorithm>

namespace report::detail {

namespace {

// Pages in flight per worker: enough to keep each busy while the caller builds the next.
constexpr size_t kPagesPerWorker = 4;

// A page on its way: drawn on any thread, handed back on the caller's.
struct Job
{
    explicit Job(Page&& page)
        : page(std::move(page))
    {}
    Page page;
    PdfPageContent content;
};

} // namespace

PdfPageWorkers::PdfPageWorkers(PdfFontSet& fonts, int compression, int threads, Sink sink,
                               exec::CancelToken token)
    : m_fonts(fonts)
    , m_compression(compression)
    , m_sink(std::move(sink))
    , m_devices(size_t(std::max(1, threads)))
    , m_executor(executorOptions(), std::move(token))
{}

PdfPageWorkers::~PdfPageWorkers() = default;

exec::OrderedExecutor::Options PdfPageWorkers::executorOptions()
{
    exec::OrderedExecutor::Options options;
    options.threads = int(m_devices.size()) - 1;
    options.window = kPagesPerWorker * m_devices.size();
    // Made on the thread that uses it, inside the executor's catch: making one can fail.
    options.onThreadStart = [this](int thread) {
        m_devices[size_t(thread)] = std::make_unique<PdfContentDevice>(m_fonts, m_compression);
    };
    return options;
}

void PdfPageWorkers::add(Page&& page)
{
    auto job = std::make_shared<Job>(std::move(page));
    m_executor.submit(
        [this, job](int thread) {
            PdfContentDevice& device = *m_devices[size_t(thread)];
            renderPage(job->page, device);
            job->content = std::move(device.content());
        },
        [this, job] { m_sink(job->content); });
}

void PdfPageWorkers::finish()
{
    m_executor.finish();
}

} // namespace report::detail
