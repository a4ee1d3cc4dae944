#pragma once

#include "platform/db/detail/rowsreceiver.h"
#include "platform/exec/canceltoken.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace exec {
class OrderedExecutor;
}

namespace db::detail {

// Runs a statement on a thread of its own and keeps the stores its results arrive in, so
// others can read the rows published so far. Whatever the work throws stays on its thread
// and is rethrown to whoever waits for rows.
class BackgroundFetch : public RowsReceiver
{
public:
    // Runs the statement into the receiver; `stop` is cancelled when the fetch is destroyed.
    using Work = std::function<void(RowsReceiver& receiver, const exec::CancelToken& stop)>;

    explicit BackgroundFetch(Work work);
    // Stops the work and waits for its thread.
    ~BackgroundFetch() override;
    BackgroundFetch(const BackgroundFetch&) = delete;
    BackgroundFetch& operator=(const BackgroundFetch&) = delete;

    // The store of the latest result; nullptr until its columns are known. It lives as long
    // as the fetch. From any thread, without a lock: readers ask for every value.
    RowStore* store() const { return m_latest.load(std::memory_order_acquire); }
    // Rows of store() published so far; from any thread, without a lock.
    int readyRows() const;
    bool isRunning() const;
    // Blocks until readyRows() >= count or the work has ended, then rethrows its failure.
    int waitForRows(int count) const;
    // Once the work has ended: rethrows its failure, else gives the last result's store
    // (nullptr when the statement gave none).
    std::unique_ptr<RowStore> takeResult();

private:
    void begin(std::unique_ptr<RowStore> rows) override;
    void published() override;
    void runWork() noexcept;

    Work m_work;
    exec::CancelToken m_stop;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    // Every store begun: a reader may still hold one that a later result replaced.
    std::vector<std::unique_ptr<RowStore>> m_stores;
    std::atomic<RowStore*> m_latest{nullptr};
    std::exception_ptr m_failure;
    bool m_running = true;
    std::unique_ptr<exec::OrderedExecutor> m_thread;
};

} // namespace db::detail
