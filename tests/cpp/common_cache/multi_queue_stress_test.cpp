#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "capture_log.h"
#include "common/cache/wrapper_multi_queue.h"
#include "test_item.h"

namespace ZMedia {
namespace {

using test::CaptureLog;
using test::TestItem;
using Queue = WrapperMultiQueue<TestItem>;

constexpr int kCapacity = 4;
constexpr uint64_t kElements = 4000;
// Bounds a lost element, not the pace: the pool owes no reader fairness and
// a loaded machine can starve one thread for a good while.
constexpr unsigned kReadWaitMs = 10000;

// Holds an element for a while and checks that nobody restamped it meanwhile:
// an early return to the pool would let the sender reuse it.
bool hold_and_check(TestItem *item, int spin) {
    uint64_t stamp = item->stamp;
    for (volatile int i = 0; i < spin; ++i) {
    }
    if (spin > 0)
        std::this_thread::yield();
    return item->stamp == stamp;
}

// One sender, three steady readers of different speeds, one reader that keeps
// joining and leaving, a small pool. Every reader sees increasing stamps, the
// steady ones every stamp; at the end every element is back in the pool.
TEST(MultiQueueStress, ReadersJoinAndLeaveWhileElementsFlow) {
    CaptureLog log;
    JointIndex key;
    Queue queue(&log, &key, nullptr, kCapacity);
    std::vector<WrapperReader<TestItem> *> steady;
    for (int i = 0; i < 3; ++i)
        steady.push_back(queue.create_reader());

    std::atomic<bool> failed{false};
    std::atomic<bool> sending_done{false};
    std::vector<std::thread> threads;
    const int spins[3] = {0, 200, 2000};
    for (int r = 0; r < 3; ++r)
        threads.emplace_back([&, r] {
            uint64_t expected = 1;
            for (;;) {
                TestItem *item = steady[r]->read(kReadWaitMs);
                if (!item) {
                    failed = true;
                    return;
                }
                bool end = item->position_ms == -1;
                if (!end && item->stamp != expected++)
                    failed = true;
                if (!hold_and_check(item, spins[r]))
                    failed = true;
                steady[r]->recycle(item);
                if (end)
                    return;
            }
        });
    threads.emplace_back([&] {
        while (!sending_done) {
            WrapperReader<TestItem> *reader = queue.create_reader();
            uint64_t last = 0;
            for (int i = 0; i < 7; ++i) {
                TestItem *item = reader->read(5);
                if (!item)
                    break;
                if (item->position_ms != -1) {
                    if (item->stamp <= last)
                        failed = true;
                    last = item->stamp;
                }
                if (!hold_and_check(item, 100))
                    failed = true;
                reader->recycle(item);
            }
            queue.recycle_reader(reader);
        }
    });

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (uint64_t stamp = 1; stamp <= kElements + 1 && !failed; ++stamp) {
        TestItem *item = nullptr;
        while (!item && std::chrono::steady_clock::now() < deadline)
            item = queue.acquire(20);
        if (!item) {
            failed = true;  // the pool lost elements
            break;
        }
        item->stamp = stamp;
        item->position_ms = stamp <= kElements ? static_cast<long>(stamp) : -1;
        item->size = 1;
        queue.send(item);
    }
    sending_done = true;
    for (std::thread &thread : threads)
        thread.join();
    ASSERT_FALSE(failed);

    for (WrapperReader<TestItem> *reader : steady)
        queue.recycle_reader(reader);
    // Every element is free again: the whole capacity can be taken at once.
    std::vector<TestItem *> all;
    for (int i = 0; i < kCapacity; ++i) {
        all.push_back(queue.acquire(100));
        ASSERT_NE(all.back(), nullptr) << "element " << i << " never came back";
    }
    for (TestItem *item : all)
        queue.recycle(item);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().second;
}

// Two queues over one pool with different reader counts, both flowing.
TEST(MultiQueueStress, TwoQueuesShareOnePool) {
    CaptureLog log;
    JointIndex key;
    Queue owner(&log, &key, nullptr, kCapacity);
    Queue pending(&log, &key, &owner, 0);
    std::vector<std::pair<Queue *, WrapperReader<TestItem> *>> readers = {
        {&owner, owner.create_reader()},
        {&owner, owner.create_reader()},
        {&pending, pending.create_reader()},
    };
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (auto &entry : readers)
        threads.emplace_back([&, reader = entry.second] {
            for (;;) {
                TestItem *item = reader->read(kReadWaitMs);
                if (!item) {
                    failed = true;
                    return;
                }
                bool end = item->position_ms == -1;
                if (!hold_and_check(item, 50))
                    failed = true;
                reader->recycle(item);
                if (end)
                    return;
            }
        });
    auto sender = [&](Queue &queue, uint64_t base) {
        for (uint64_t i = 1; i <= 1000 && !failed; ++i) {
            TestItem *item = nullptr;
            for (int tries = 0; !item && tries < 3000; ++tries)
                item = queue.acquire(20);
            if (!item) {
                failed = true;
                return;
            }
            item->stamp = base + i;
            item->position_ms = i < 1000 ? static_cast<long>(i) : -1;
            queue.send(item);
        }
    };
    std::thread second([&] { sender(pending, 1u << 20); });
    sender(owner, 0);
    second.join();
    for (std::thread &thread : threads)
        thread.join();
    ASSERT_FALSE(failed);
    for (auto &entry : readers)
        entry.first->recycle_reader(entry.second);
    std::vector<TestItem *> all;
    for (int i = 0; i < kCapacity; ++i) {
        all.push_back(owner.acquire(100));
        ASSERT_NE(all.back(), nullptr);
    }
    for (TestItem *item : all)
        owner.recycle(item);
}

}  // namespace
}  // namespace ZMedia
