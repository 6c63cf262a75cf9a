#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "component/player/player_command/concurrent_deque.h"

namespace ZMedia {
namespace {

// Counts its frees; may push a successor into a deque as it is freed.
struct Element {
    Element(int *frees, ConcurrentDeque<Element> *push_on_free = nullptr)
        : frees_(frees), push_on_free_(push_on_free) {}
    ~Element() {
        ++*frees_;
        if (push_on_free_)
            push_on_free_->push(std::make_unique<Element>(frees_));
    }
    int *frees_;
    ConcurrentDeque<Element> *push_on_free_;
};

TEST(ConcurrentDeque, TimedPopGivesNullAndAnUnlimitedPopWaitsForAPush) {
    int frees = 0;
    ConcurrentDeque<Element> deque;
    EXPECT_EQ(deque.pop(5), nullptr);
    auto popped = std::async(std::launch::async, [&deque] { return deque.pop(0); });
    deque.push(std::make_unique<Element>(&frees));
    ASSERT_EQ(popped.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_NE(popped.get(), nullptr);
    EXPECT_EQ(frees, 1);
}

// Elements are freed outside the lock, so a destructor may post to the deque.
TEST(ConcurrentDeque, ClearFreesOutsideTheLock) {
    int frees = 0;
    {
        ConcurrentDeque<Element> deque;
        deque.push(std::make_unique<Element>(&frees, &deque));
        deque.push(std::make_unique<Element>(&frees));
        deque.clear();
        EXPECT_EQ(frees, 2);
        EXPECT_NE(deque.try_pop(), nullptr);
        EXPECT_EQ(frees, 3);
        EXPECT_EQ(deque.try_pop(), nullptr);
        deque.push(std::make_unique<Element>(&frees));
    }
    EXPECT_EQ(frees, 4);
}

TEST(ConcurrentDeque, PushRingsTheSharedSignal) {
    int frees = 0;
    WakeSignal signal;
    ConcurrentDeque<Element> first(&signal);
    ConcurrentDeque<Element> second(&signal);
    auto woken = std::async(std::launch::async, [&signal] { signal.wait(); });
    second.push(std::make_unique<Element>(&frees));
    EXPECT_EQ(woken.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    first.push(std::make_unique<Element>(&frees));
    // A ring before the wait is kept.
    signal.wait();
}

}  // namespace
}  // namespace ZMedia
