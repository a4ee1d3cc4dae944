/*
 * Exercises an executor that runs tasks on several threads but calls their deliveries in the order
 * of submission. A task is given the number of the thread it runs on, 0 for the caller and 1
 * upwards for the executor's own; its delivery follows once the earlier ones are done. Failures in
 * starting threads, in set-up, in a task or in a delivery, and cancelling, must surface from
 * submit or finish. The last tests destroy an executor while it is still busy.
 */
#include "platform/exec/cancelled.h"
#include "platform/exec/orderedexecutor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Work of uneven length, so later tasks often finish before earlier ones.
void unevenWork(int task)
{
    // The remainder gives 0 to 12 steps of 40 microseconds: task 6 sleeps 480 and task 7 only 40,
    // so 7 can overtake 6.
    std::this_thread::sleep_for(std::chrono::microseconds((task * 7919) % 13 * 40));
}

// A thread maker that starts the first `working` threads and fails after them, as a machine
// out of threads does.
exec::OrderedExecutor::ThreadMaker failingAfter(int working)
{
    // The count is shared because a std::function may be copied, and the copies must go on
    // counting together.
    auto calls = std::make_shared<int>(0);
    return [calls, working](std::function<void()> entry) {
        if (++*calls > working)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(entry));
    };
}

struct OrderCase
{
    int threads;
    // Whether the calling thread takes tasks too, beside the executor's own threads.
    bool callerWorks;
    // Upper bound on tasks submitted but not yet delivered.
    std::size_t window;
    // How many thread starts succeed before the maker throws; 99 is above every thread count in
    // the table, so there no start fails.
    int startable;
};

class OrderedExecutorOrder : public testing::TestWithParam<OrderCase>
{};

TEST_P(OrderedExecutorOrder, HandsEveryResultBackInOrderWithinTheWindow)
{
    const OrderCase& c = GetParam();
    exec::OrderedExecutor::Options options;
    options.threads = c.threads;
    options.callerWorks = c.callerWorks;
    options.window = c.window;
    options.makeThread = failingAfter(c.startable);
    exec::OrderedExecutor executor(options);
    // A failed start must not fail the construction: with 3 asked for and 1 startable, the
    // executor goes on with 1.
    const int started = std::min(c.threads, c.startable);
    EXPECT_EQ(executor.threadCount(), started);

    constexpr int kTasks = 200;
    // Guards ranInOrder and threadsUsed, which several threads write. The loop reads delivered
    // without it, which relies on deliveries running in the submitting thread.
    std::mutex mutex;
    std::vector<int> ranInOrder;
    std::set<int> threadsUsed;
    std::vector<int> delivered;
    for (int task = 0; task < kTasks; ++task) {
        executor.submit(
            [&, task](int thread) {
                unevenWork(task);
                const std::lock_guard<std::mutex> lock(mutex);
                ranInOrder.push_back(task);
                threadsUsed.insert(thread);
            },
            [&, task] { delivered.push_back(task); });
        // With a window of 4, ten submitted tasks mean at least six delivered once submit returns,
        // so submit itself has to wait and deliver.
        ASSERT_LE(std::size_t(task + 1) - delivered.size(), c.window);
    }
    executor.finish();

    std::vector<int> expected(kTasks);
    for (int task = 0; task < kTasks; ++task)
        expected[std::size_t(task)] = task;
    EXPECT_EQ(delivered, expected);
    // Number 0 is allowed only when the caller works by choice or when no thread started and
    // nobody else can.
    for (const int thread : threadsUsed)
        EXPECT_TRUE(thread <= started && (thread > 0 || c.callerWorks || started == 0)) << thread;
    if (!c.callerWorks && started == 1) {
        EXPECT_EQ(ranInOrder, expected) << "one thread of its own runs the tasks as given";
        EXPECT_EQ(threadsUsed, std::set<int>{1});
    }
    if (started == 0) {
        EXPECT_EQ(threadsUsed, std::set<int>{0}) << "without threads the caller runs everything";
    }
}

// In OrderCase{3, false, 6, 0} no thread starts, so the caller runs everything although
// callerWorks is false; in {3, true, 6, 1} it shares the work with the one thread that did start.
INSTANTIATE_TEST_SUITE_P(, OrderedExecutorOrder,
                         testing::Values(OrderCase{0, true, 1, 99}, OrderCase{0, false, 3, 99},
                                         OrderCase{1, false, 4, 99}, OrderCase{3, true, 2, 99},
                                         OrderCase{3, true, 8, 99},
                                         // threads that cannot start
                                         OrderCase{3, true, 6, 1}, OrderCase{3, false, 6, 0},
                                         OrderCase{1, false, 4, 0}, OrderCase{3, false, 6, 2}));

TEST(OrderedExecutor, ATaskThrowIsHandedBackInItsPlace)
{
    exec::OrderedExecutor::Options options;
    options.threads = 3;
    options.window = 6;
    exec::OrderedExecutor executor(options);
    std::vector<int> delivered;
    // Both calls stand under one try because either may throw. With a window of 6 the failure
    // shows by the submit of task 26 at the latest, which could not return without task 20 being
    // handed back.
    const auto runAll = [&] {
        for (int task = 0; task < 60; ++task) {
            executor.submit(
                [task](int) {
                    unevenWork(task);
                    if (task == 20)
                        throw std::runtime_error("task 20 failed");
                },
                [&, task] { delivered.push_back(task); });
        }
        executor.finish();
    };
    try {
        runAll();
        FAIL() << "the task's exception was lost";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "task 20 failed");
    }
    // Tasks after 20 may have run already, but their deliveries are dropped, so the list ends at
    // 19.
    ASSERT_EQ(delivered.size(), 20u);
    EXPECT_EQ(delivered.back(), 19);
}

TEST(OrderedExecutor, AThrowAtThreadEntryFailsTheRunInsteadOfTheProcess)
{
    // The only thread of its own fails its set-up: nobody runs the tasks, and the caller,
    // waiting for them, must hear why instead of waiting for ever.
    exec::OrderedExecutor::Options options;
    options.threads = 1;
    options.window = 4;
    // A working caller would run tasks itself and ran would not stay 0.
    options.callerWorks = false;
    options.onThreadStart = [](int thread) {
        if (thread == 1)
            throw std::runtime_error("no compressor for thread 1");
    };
    exec::OrderedExecutor executor(options);
    int ran = 0;
    try {
        // The first four submits fit in the window and may return before the set-up has failed, so
        // the throw can come from a later one.
        for (int task = 0; task < 10; ++task)
            executor.submit([&ran](int) { ++ran; });
        executor.finish();
        FAIL() << "the set-up's exception was lost";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "no compressor for thread 1");
    }
    EXPECT_EQ(ran, 0);
}

TEST(OrderedExecutor, ACallerSetUpThatThrowsFailsTheRunOnce)
{
    exec::OrderedExecutor::Options options;
    int setUps = 0;
    options.onThreadStart = [&setUps](int) {
        ++setUps;
        throw std::runtime_error("no compressor for the caller");
    };
    exec::OrderedExecutor executor(options);
    bool ran = false;
    executor.submit([&ran](int) { ran = true; });
    EXPECT_THROW(executor.finish(), std::runtime_error);
    // A failed run stays failed: the second finish throws again without repeating the set-up, so
    // the count stays at 1.
    EXPECT_THROW(executor.finish(), std::runtime_error);
    EXPECT_EQ(setUps, 1);
    EXPECT_FALSE(ran) << "a task ran on a thread whose set-up failed";
}

TEST(OrderedExecutor, EveryThreadIsSetUpBeforeItsFirstTask)
{
    exec::OrderedExecutor::Options options;
    options.threads = 3;
    options.window = 8;
    std::mutex mutex;
    std::set<int> setUp;
    // Runs on the thread being set up, hence the lock; the number it gets is the one that thread's
    // tasks get later, which makes the lookup below valid.
    options.onThreadStart = [&](int thread) {
        const std::lock_guard<std::mutex> lock(mutex);
        setUp.insert(thread);
    };
    exec::OrderedExecutor executor(options);
    std::atomic<int> notSetUp{0};
    for (int task = 0; task < 100; ++task) {
        executor.submit([&, task](int thread) {
            unevenWork(task);
            const std::lock_guard<std::mutex> lock(mutex);
            if (!setUp.count(thread))
                ++notSetUp;
        });
    }
    executor.finish();
    EXPECT_EQ(notSetUp, 0);
}

TEST(OrderedExecutor, CancelHalfWayStopsTakingWorkAndThrowsCancelled)
{
    exec::CancelToken token;
    exec::OrderedExecutor::Options options;
    options.threads = 3;
    options.window = 4;
    exec::OrderedExecutor executor(options, token);
    std::atomic<int> ran{0};
    int submitted = 0;
    std::vector<int> delivered;
    try {
        // The counter lives outside the loop so that it can still be read after submit has thrown.
        for (; submitted < 1000; ++submitted) {
            const int task = submitted;
            executor.submit(
                [&, task](int) {
                    ++ran;
                    if (task == 50)
                        token.cancel();
                },
                [&, task] { delivered.push_back(task); });
        }
        executor.finish();
        FAIL() << "a cancelled run ended as if complete";
    } catch (const exec::Cancelled&) {}
    // While task 50 is undelivered, the window of 4 lets in tasks up to 53, that is 54 submits; 60
    // leaves some room above that.
    EXPECT_LT(submitted, 60);
    EXPECT_LT(ran, 60);
    // Task 50 cancels before it ends, so its own delivery must not happen; 0 to 49 are the most
    // that can arrive, without gaps.
    EXPECT_LE(delivered.size(), 50u);
    for (std::size_t i = 0; i < delivered.size(); ++i)
        EXPECT_EQ(delivered[i], int(i));
}

TEST(OrderedExecutor, CancelFromAnotherThreadWakesTheWaitingCaller)
{
    exec::CancelToken token;
    exec::OrderedExecutor::Options options;
    options.threads = 1;
    options.callerWorks = false;
    exec::OrderedExecutor executor(options, token);
    // A task that runs until it is told to stop, as a query does.
    executor.submit([&token](int) {
        while (!token.cancelled())
            std::this_thread::sleep_for(1ms);
    });
    std::thread user([&token] {
        // The pause gives finish time to be waiting already, so that cancel has a sleeping caller
        // to wake.
        std::this_thread::sleep_for(50ms);
        token.cancel();
    });
    EXPECT_THROW(executor.finish(), exec::Cancelled);
    user.join();
}

TEST(OrderedExecutor, DestructionWithWorkInFlightStopsAndJoins)
{
    std::atomic<int> ran{0};
    std::atomic<int> running{0};
    int delivered = 0;
    {
        exec::OrderedExecutor::Options options;
        options.threads = 2;
        // As large as the number of tasks, so no submit has to wait for a delivery.
        options.window = 16;
        exec::OrderedExecutor executor(options);
        for (int task = 0; task < 16; ++task) {
            executor.submit(
                [&](int) {
                    ++running;
                    std::this_thread::sleep_for(20ms);
                    ++ran;
                    --running;
                },
                [&delivered] { ++delivered; });
        }
    }
    EXPECT_EQ(running, 0) << "a task outlived the executor";
    const int ranAtDestruction = ran;
    // Longer than the 20 ms a task takes, so a task still alive after the destructor would have
    // raised ran by now.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(ran, ranAtDestruction);
    EXPECT_LT(ranAtDestruction, 16) << "waiting tasks were run instead of dropped";
    EXPECT_EQ(delivered, 0);
}

TEST(OrderedExecutor, DestructionAfterAFailedDeliveryJoinsTheBusyThreads)
{
    exec::OrderedExecutor::Options options;
    options.threads = 2;
    options.window = 8;
    // Held in an optional so that the test can destroy it at a chosen point, after the exception
    // has been caught and while threads may still be inside tasks.
    std::optional<exec::OrderedExecutor> executor(std::in_place, options);
    std::atomic<int> ran{0};
    try {
        for (int task = 0; task < 100; ++task) {
            executor->submit(
                [&ran](int) {
                    std::this_thread::sleep_for(1ms);
                    ++ran;
                },
                [task] {
                    // Deliveries 0 to 2 pass and the fourth throws through submit, by task 11 at
                    // the latest with a window of 8.
                    if (task == 3)
                        throw std::runtime_error("disk full");
                });
        }
        FAIL() << "the delivery's exception was lost";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "disk full");
    }
    executor.reset();
    const int ranAtDestruction = ran;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ran, ranAtDestruction);
}

} // namespace
