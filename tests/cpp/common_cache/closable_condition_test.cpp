#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "common/cache/closable_condition.h"

namespace ZMedia {
namespace {

constexpr std::chrono::seconds WAIT_LIMIT{20};

// A wait without limit ends on close, whether it began before or after it;
// a closed condition never waits again.
TEST(ClosableCondition, CloseEndsUnlimitedWaitsBeganBeforeOrAfterIt) {
    std::mutex mutex;
    ClosableCondition cond;
    std::atomic<bool> left{false};
    auto waiter = std::async(std::launch::async, [&] {
        std::unique_lock<std::mutex> lock(mutex);
        bool open = cond.wait(lock, 0, [] { return false; });
        left = true;
        return open;
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        cond.close(lock);
    }
    ASSERT_EQ(waiter.wait_for(WAIT_LIMIT), std::future_status::ready);
    EXPECT_FALSE(waiter.get());
    EXPECT_TRUE(left);
    std::unique_lock<std::mutex> lock(mutex);
    EXPECT_FALSE(cond.wait(lock, 0, [] { return true; }));
}

// interrupt ends a wait in progress without closing; a timed wait ends on
// its own and reports the condition as still open.
TEST(ClosableCondition, InterruptEndsWaitsInProgressAndTimedWaitsEndAlone) {
    std::mutex mutex;
    ClosableCondition cond;
    {
        std::unique_lock<std::mutex> lock(mutex);
        EXPECT_TRUE(cond.wait(lock, 5, [] { return false; }));
    }
    std::atomic<bool> done{false};
    std::thread waiter([&] {
        std::unique_lock<std::mutex> lock(mutex);
        EXPECT_TRUE(cond.wait(lock, 0, [] { return false; }));
        done = true;
    });
    auto deadline = std::chrono::steady_clock::now() + WAIT_LIMIT;
    while (!done && std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            cond.interrupt();
        }
        cond.notify_all();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    waiter.join();
    EXPECT_TRUE(done);
    std::unique_lock<std::mutex> lock(mutex);
    cond.close(lock);
}

}  // namespace
}  // namespace ZMedia
