#pragma once

#include "platform/exec/canceltoken.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace exec {

// Runs tasks on a few threads of its own, and on the caller's while it would otherwise wait,
// and hands each task's result back on the caller's thread in the order the tasks were given.
// A fixed window of tasks is in flight, so memory does not grow with the work. Nothing thrown
// on its threads leaves them: a task's exception comes back in that task's place, a failure
// of a thread's own set-up in place of the oldest task not yet handed back. A thread that
// cannot start leaves the work to the threads that did, the caller's included.
class OrderedExecutor
{
public:
    // Runs a task on thread `thread`: 0 the caller's, 1..threads the executor's own.
    using Work = std::function<void(int thread)>;
    // Runs on the caller's thread, in submission order, once the task's work is done.
    using Delivery = std::function<void()>;
    // Starts a thread running `entry`, which never throws; throws when no thread can start.
    using ThreadMaker = std::function<std::thread(std::function<void()> entry)>;

    struct Options
    {
        // Threads of its own, beside the caller's.
        int threads = 0;
        // Tasks given and not yet handed back, at most; at least 1.
        std::size_t window = 1;
        // Whether the caller runs waiting tasks instead of waiting: off where tasks must run
        // one at a time in the order given (then on one thread of its own). Without a thread
        // of its own, the caller runs every task either way.
        bool callerWorks = true;
        // Runs first on every thread, before its first task (the caller's when it first
        // works): per-thread set-up, such as a compressor of the thread's own.
        std::function<void(int thread)> onThreadStart;
        ThreadMaker makeThread = startThread;
    };

    explicit OrderedExecutor(Options options, CancelToken token = {});
    // Stops: tasks not started are dropped, results not handed back are lost; waits for the
    // tasks running and joins every thread.
    ~OrderedExecutor();
    OrderedExecutor(const OrderedExecutor&) = delete;
    OrderedExecutor& operator=(const OrderedExecutor&) = delete;

    // Queues a task, first handing back what is done; while the window is full, hands back
    // the oldest task, working or waiting for it. Rethrows a task's exception in its place;
    // throws exec::Cancelled once the token is cancelled.
    void submit(Work work, Delivery delivery = {});
    // Hands back every task given, working or waiting for them; throws as submit() does.
    void finish();

    // The threads of its own that started.
    int threadCount() const { return int(m_threads.size()); }

    // The default ThreadMaker: a std::thread.
    static std::thread startThread(std::function<void()> entry);

private:
    struct Task
    {
        Work work;
        Delivery delivery;
        std::exception_ptr error;
        bool done = false;
    };

    void threadMain(int thread);
    void recordFailure(std::exception_ptr failure) noexcept;
    // Hands back the oldest task, working or waiting for it when `wait`; false when it was
    // not done and `wait` is false.
    bool handBack(std::unique_lock<std::mutex>& lock, bool wait);
    // Runs the oldest waiting task on the caller's thread.
    void workOnCaller(std::unique_lock<std::mutex>& lock);
    static void run(Task& task, int thread, std::unique_lock<std::mutex>& lock);
    void throwIfStopped() const;
    bool callerWorks() const { return m_options.callerWorks || m_threads.empty(); }

    Options m_options;
    CancelToken m_token;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<Task>> m_inFlight;
    std::deque<Task*> m_waiting;
    std::exception_ptr m_failure;
    bool m_stopping = false;
    bool m_callerStarted = false;
    CancelCallback m_wakeOnCancel;
    std::vector<std::thread> m_threads;
};

} // namespace exec
