/*
 * Checks that copies of a CancelToken share one cancelled state, and that callbacks registered on
 * it follow that state within one thread and across two.
 */
#include "platform/exec/cancelled.h"
#include "platform/exec/canceltoken.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(CancelToken, CopiesShareOneFlag)
{
    exec::CancelToken token;
    const exec::CancelToken copy = token;
    EXPECT_FALSE(copy.cancelled());
    EXPECT_NO_THROW(copy.throwIfCancelled());
    token.cancel();
    EXPECT_TRUE(copy.cancelled());
    EXPECT_THROW(copy.throwIfCancelled(), exec::Cancelled);
}

TEST(CancelToken, CallbacksRunOnceAndNotAfterUnregistering)
{
    exec::CancelToken token;
    int kept = 0;
    int dropped = 0;
    // The returned object holds the registration: drop goes out of scope before cancel(), so its
    // callback is gone by then, while keep is still alive.
    auto keep = token.whenCancelled([&] { ++kept; });
    {
        auto drop = token.whenCancelled([&] { ++dropped; });
    }
    token.cancel();
    token.cancel();
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(dropped, 0);

    int late = 0;
    // On a token already cancelled, the callback has run by the time whenCancelled returns.
    auto lateCallback = token.whenCancelled([&] { ++late; });
    EXPECT_EQ(late, 1);
}

TEST(CancelToken, CancelFromAnotherThreadReachesAWaitingWorker)
{
    exec::CancelToken token;
    std::atomic<bool> interrupted{false};
    auto callback = token.whenCancelled([&] { interrupted = true; });
    std::thread worker([&] {
        while (!token.cancelled())
            std::this_thread::yield();
    });
    token.cancel();
    worker.join();
    EXPECT_TRUE(interrupted);
}

} // namespace
