/*
 * Runs tasks in parallel and delivers their results in submission order. m_inFlight owns the tasks
 * in that order, and m_waiting points to those not yet started. Threads take work from m_waiting,
 * while the caller hands back only the front of m_inFlight. One mutex guards both queues and the
 * state of the tasks, and m_changed announces every change.
 */
#include "platform/exec/orderedexecutor.h"

#include "platform/exec/cancelled.h"

#include <algorithm>

namespace exec {

OrderedExecutor::OrderedExecutor(Options options, CancelToken token)
    : m_options(std::move(options))
    , m_token(std::move(token))
{
    m_options.window = std::max<std::size_t>(1, m_options.window);
    if (!m_options.makeThread)
        m_options.makeThread = startThread;
    m_wakeOnCancel = m_token.whenCancelled([this] {
        // Taking the mutex keeps the wake-up from falling between a waiter's check of the token
        // and its wait.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_changed.notify_all();
    });
    // Nothing may throw once a thread runs: a joinable std::thread destroyed ends the process.
    // The room is made first, so keeping a started thread cannot fail.
    try {
        m_threads.reserve(std::size_t(std::max(0, m_options.threads)));
    } catch (...) {
        // Without threads callerWorks() is true, so the caller runs every task itself.
        return;
    }
    // Numbers start at 1 because 0 stands for the caller's thread.
    for (int thread = 1; thread <= m_options.threads; ++thread) {
        try {
            std::thread started = m_options.makeThread([this, thread] { threadMain(thread); });
            if (started.joinable())
                m_threads.push_back(std::move(started));
        } catch (...) {
            break;
        }
    }
}

OrderedExecutor::~OrderedExecutor()
{
    // Done before taking m_mutex: unregistering waits for a running callback, which itself needs
    // that mutex.
    m_wakeOnCancel = CancelCallback();
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        // Drops only the pointers; m_inFlight keeps the tasks alive until the threads have been
        // joined.
        m_waiting.clear();
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

std::thread OrderedExecutor::startThread(std::function<void()> entry)
{
    return std::thread(std::move(entry));
}

void OrderedExecutor::submit(Work work, Delivery delivery)
{
    auto task = std::make_unique<Task>();
    task->work = std::move(work);
    task->delivery = std::move(delivery);
    std::unique_lock<std::mutex> lock(m_mutex);
    // With a window of 3 and three tasks in flight, this waits for the oldest, then hands back
    // further tasks only if already done, stopping at the first that is not.
    while (!m_inFlight.empty() && handBack(lock, m_inFlight.size() >= m_options.window)) {}
    throwIfStopped();
    m_inFlight.push_back(std::move(task));
    try {
        m_waiting.push_back(m_inFlight.back().get());
    } catch (...) {
        // A task in flight but not queued would never be run, and finish() would wait for it
        // forever.
        m_inFlight.pop_back();
        throw;
    }
    m_changed.notify_all();
}

void OrderedExecutor::finish()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_inFlight.empty())
        handBack(lock, true);
}

void OrderedExecutor::threadMain(int thread)
{
    try {
        if (m_options.onThreadStart)
            m_options.onThreadStart(thread);
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] {
                return m_stopping || m_failure || m_token.cancelled() || !m_waiting.empty();
            });
            if (m_stopping || m_failure || m_token.cancelled())
                return;
            Task* task = m_waiting.front();
            m_waiting.pop_front();
            run(*task, thread, lock);
            m_changed.notify_all();
        }
    } catch (...) {
        // Unwinding has already released the lock, so recordFailure() can take the mutex.
        recordFailure(std::current_exception());
    }
}

void OrderedExecutor::recordFailure(std::exception_ptr failure) noexcept
{
    try {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_failure)
            m_failure = std::move(failure);
    } catch (...) {
        // The mutex could not be taken; nothing is left to tell the failure with.
    }
    m_changed.notify_all();
}

bool OrderedExecutor::handBack(std::unique_lock<std::mutex>& lock, bool wait)
{
    const Task* oldest = m_inFlight.front().get();
    for (;;) {
        throwIfStopped();
        if (oldest->done)
            break;
        if (!wait)
            return false;
        // The task run here need not be the oldest: while a thread works on that one, the caller
        // takes the next in line.
        if (callerWorks() && !m_waiting.empty())
            workOnCaller(lock);
        else
            m_changed.wait(lock);
    }
    // Taken out before its error or delivery can throw, so the next call goes on with the
    // following task. Delivery runs unlocked and does not hold up the threads.
    const std::unique_ptr<Task> task = std::move(m_inFlight.front());
    m_inFlight.pop_front();
    lock.unlock();
    if (task->error)
        std::rethrow_exception(task->error);
    if (task->delivery)
        task->delivery();
    lock.lock();
    return true;
}

void OrderedExecutor::workOnCaller(std::unique_lock<std::mutex>& lock)
{
    if (!m_callerStarted) {
        m_callerStarted = true;
        if (m_options.onThreadStart) {
            lock.unlock();
            try {
                m_options.onThreadStart(0);
            } catch (...) {
                lock.lock();
                m_failure = std::current_exception();
                throw;
            }
            lock.lock();
        }
        // The set-up ran unlocked and a thread may have taken the last waiting task, so handBack()
        // must look again.
        return;
    }
    Task* task = m_waiting.front();
    m_waiting.pop_front();
    run(*task, 0, lock);
}

void OrderedExecutor::run(Task& task, int thread, std::unique_lock<std::mutex>& lock)
{
    lock.unlock();
    try {
        task.work(thread);
    } catch (...) {
        task.error = std::current_exception();
    }
    lock.lock();
    // Set under the lock and after any error is stored; handBack() may destroy the task as soon as
    // it sees this.
    task.done = true;
}

void OrderedExecutor::throwIfStopped() const
{
    // Cancellation takes precedence over a recorded failure. Neither is ever reset, so every later
    // call that gets here throws again.
    if (m_token.cancelled())
        throw Cancelled();
    if (m_failure)
        std::rethrow_exception(m_failure);
}

} // namespace exec
