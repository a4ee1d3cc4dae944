#include "pdfpagebuilders.h"

#include "../component.h"
#include "../generator.h"
#include "../page.h"
#include "pdfcontentdevice.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace report::detail {

namespace {

// Pages built in one go: a checkpoint restored a batch, and few hand-overs.
constexpr int kPagesPerBatch = 4;
// Batches in flight per thread: enough that no thread waits for the one handing pages back.
constexpr size_t kBatchesPerThread = 2;

// A batch of pages as one thread built them: drawn, and the first page a copy built, kept to
// be checked.
struct Built
{
    std::vector<PdfPageContent> pages;
    std::optional<Page> firstOnCopy;
    int firstOnCopyIndex = -1;
};

} // namespace

PdfPageBuilders::PdfPageBuilders(std::vector<Generator*> generators, Generator& reference, PdfFontSet& fonts,
                                 int compression, Sink sink, exec::CancelToken token)
    : m_generators(std::move(generators))
    , m_reference(reference)
    , m_fonts(fonts)
    , m_compression(compression)
    , m_sink(std::move(sink))
    , m_devices(std::max<size_t>(1, m_generators.size()))
    , m_copyBuilt(m_devices.size(), 0)
    , m_executor(executorOptions(), std::move(token))
{}

exec::OrderedExecutor::Options PdfPageBuilders::executorOptions()
{
    exec::OrderedExecutor::Options options;
    options.threads = int(m_devices.size()) - 1;
    options.window = kBatchesPerThread * m_devices.size();
    // Made on the thread that uses it, inside the executor's catch: making one can fail.
    options.onThreadStart = [this](int thread) {
        m_devices[size_t(thread)] = std::make_unique<PdfContentDevice>(m_fonts, m_compression);
    };
    return options;
}

PdfPageBuilders::~PdfPageBuilders() = default;

void PdfPageBuilders::run(int first, int last)
{
    start(first, last);
    finish();
}

void PdfPageBuilders::start(int first, int last)
{
    m_first = first;
    m_next = first;
    m_last = last;
}

void PdfPageBuilders::addCounted()
{
    while (addBatch(false)) {}
}

void PdfPageBuilders::finish()
{
    if (m_last < 0)
        m_last = m_reference.pageCount() - 1;
    while (addBatch(true)) {}
    m_executor.finish();
    for (const auto& [index, page] : m_toCheck)
        checkCopy(page, index);
}

bool PdfPageBuilders::addBatch(bool all)
{
    const int first = m_next;
    int last = first + kPagesPerBatch - 1;
    if (m_last >= 0)
        last = std::min(last, m_last);
    if (first > last || (!all && !m_reference.canBuild(last)))
        return false;
    m_next = last + 1;
    auto built = std::make_shared<Built>();
    m_executor.submit(
        [this, built, first, last](int thread) {
            Generator& generator = *m_generators[size_t(thread)];
            PdfContentDevice& device = *m_devices[size_t(thread)];
            generator.forEachPage(first, last, [&](const Page& page) {
                if (&generator != &m_reference && !m_copyBuilt[size_t(thread)]) {
                    m_copyBuilt[size_t(thread)] = 1;
                    built->firstOnCopy = page;
                    built->firstOnCopyIndex = first + int(built->pages.size());
                }
                renderPage(page, device);
                built->pages.push_back(std::move(device.content()));
            });
        },
        [this, built, first, last] {
            if (built->firstOnCopy)
                m_toCheck.emplace_back(built->firstOnCopyIndex, std::move(*built->firstOnCopy));
            for (const PdfPageContent& page : built->pages)
                m_sink(page);
            if (m_forget)
                forget(first, last);
        });
    return true;
}

void PdfPageBuilders::forget(int first, int last)
{
    // Batches still in flight start after `last`: none needs these pages' checkpoints. A
    // checked page is built again from its own and ends at the next one's.
    for (int index = first; index <= last; ++index) {
        const bool checked = std::any_of(m_toCheck.begin(), m_toCheck.end(), [index](const auto& check) {
            return check.first == index || check.first + 1 == index;
        });
        if (!checked && index != m_first)
            m_reference.forgetPage(index);
    }
}

void PdfPageBuilders::checkCopy(const Page& built, int index) const
{
    const Page original = m_reference.page(index);
    const int difference = original.firstDifference(built);
    if (difference < 0)
        return;
    const Page& withPrimitive = size_t(difference) < original.primitives().size() ? original : built;
    const Component* component = size_t(difference) < withPrimitive.primitives().size()
                                     ? withPrimitive.primitives()[size_t(difference)].source
                                     : nullptr;
    QString message =
        QStringLiteral("A página %1 montada numa cópia do relatório difere da original").arg(index + 1);
    if (component)
        message += QStringLiteral(" no componente %1").arg(component->objectName());
    throw std::runtime_error(message.toStdString());
}

} // namespace report::detail
