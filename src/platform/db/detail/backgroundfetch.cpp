/*
 * Runs a statement's work on a single executor thread and hands the row stores it fills to
 * readers. The work calls begin() for a new result and published() as rows arrive; both wake
 * waiting readers, while others poll the latest store through an atomic pointer. When the work
 * ends, takeResult() gives up the last store.
 */
#include "platform/db/detail/backgroundfetch.h"

#include "platform/db/detail/rowstore.h"
#include "platform/exec/orderedexecutor.h"

namespace db::detail {

BackgroundFetch::BackgroundFetch(Work work)
    : m_work(std::move(work))
{
    exec::OrderedExecutor::Options options;
    options.threads = 1;
    options.window = 1;
    options.callerWorks = false;
    m_thread = std::make_unique<exec::OrderedExecutor>(std::move(options));
    m_thread->submit([this](int) { runWork(); });
    // With no thread of its own the executor leaves the work to the caller: the fetch then
    // ends before it is handed out.
    if (m_thread->threadCount() == 0)
        m_thread->finish();
}

BackgroundFetch::~BackgroundFetch()
{
    // Cancelled first, because the reset waits for the thread.
    m_stop.cancel();
    m_thread.reset();
}

void BackgroundFetch::runWork() noexcept
{
    std::exception_ptr failure;
    try {
        m_work(*this, m_stop);
    } catch (...) {
        failure = std::current_exception();
    }
    const std::lock_guard lock(m_mutex);
    // Set under the same lock as m_running, so a waiter that sees the end also sees the failure.
    m_failure = failure;
    m_running = false;
    m_changed.notify_all();
}

void BackgroundFetch::begin(std::unique_ptr<RowStore> rows)
{
    const std::lock_guard lock(m_mutex);
    m_latest.store(rows.get(), std::memory_order_release);
    m_stores.push_back(std::move(rows));
    m_changed.notify_all();
}

void BackgroundFetch::published()
{
    // Rows are counted without this mutex; taking it keeps a waiter that has just checked the
    // count from missing the wake-up.
    const std::lock_guard lock(m_mutex);
    m_changed.notify_all();
}

int BackgroundFetch::readyRows() const
{
    const RowStore* latest = store();
    return latest == nullptr ? 0 : latest->readyRows();
}

bool BackgroundFetch::isRunning() const
{
    const std::lock_guard lock(m_mutex);
    return m_running;
}

int BackgroundFetch::waitForRows(int count) const
{
    std::unique_lock lock(m_mutex);
    // The condition reads m_running directly, as isRunning() would lock the mutex again.
    m_changed.wait(lock, [&] { return !m_running || readyRows() >= count; });
    // A failure is thrown even when enough rows have arrived.
    if (!m_running && m_failure)
        std::rethrow_exception(m_failure);
    return readyRows();
}

std::unique_ptr<RowStore> BackgroundFetch::takeResult()
{
    const std::lock_guard lock(m_mutex);
    if (m_failure)
        std::rethrow_exception(m_failure);
    if (m_stores.empty())
        return nullptr;
    std::unique_ptr<RowStore> result = std::move(m_stores.back());
    m_stores.pop_back();
    m_latest.store(nullptr, std::memory_order_release);
    return result;
}

} // namespace db::detail
