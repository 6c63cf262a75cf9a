/*
 * Walks elements through the multi-queue, its readers and the pool, mostly on one thread so that
 * each step has one expected outcome. An element goes from acquire through send to a reader's read
 * and comes back by recycle; the pool takes it back once the readers it was queued for have let it
 * go. The tests follow this through the element's recycled counter, which is never reset, and by
 * comparing pointers, since the pool hands out the same objects again. Read and acquire take a
 * wait limit, where 0 means no limit.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "capture_log.h"
#include "common/cache/debug_normal_cache_factory.h"
#include "common/cache/wrapper_multi_queue.h"
#include "test_item.h"

namespace ZMedia {
namespace {

using test::CaptureLog;
using test::TestItem;
using Queue = WrapperMultiQueue<TestItem>;

class MultiQueueTest : public ::testing::Test {
protected:
    // Takes a free element, stamps it and queues it. The returned pointer serves for comparison
    // and for reading recycled; from the send on, the element belongs to the queue and its
    // readers. The fields must be set before the send, because a reader may see the element at
    // once.
    TestItem *send(Queue &queue, long position, long size = 10) {
        TestItem *item = queue.acquire(100);
        EXPECT_NE(item, nullptr);
        item->position_ms = position;
        item->size = size;
        queue.send(item);
        return item;
    }

    // Fixture members outlive the queues, which are locals of the test bodies and keep using these
    // addresses.
    CaptureLog log_;
    JointIndex key_;
};

// A queue handed to another owner reports through the new owner's logger,
// its pool included.
TEST_F(MultiQueueTest, NewLoggerReachesThePool) {
    // Declared before the queue so that it is destroyed after it.
    CaptureLog new_log;
    Queue queue(&log_, &key_, nullptr, 4);
    queue.set_log(&new_log);
    WrapperReader<TestItem> *reader = queue.create_reader();
    TestItem *item = send(queue, 10);
    ASSERT_EQ(reader->read(10), item);
    reader->recycle(item);
    // The single reader already gave the element back, so this second return reaches the pool for
    // an element that is not out. The pool's complaint is what shows which logger it holds.
    reader->recycle(item);
    auto has_line = [](const CaptureLog &log) {
        for (const auto &line : log.lines())
            if (line.second.find("recycle of an element that is not out") != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has_line(new_log));
    EXPECT_FALSE(has_line(log_));
    EXPECT_TRUE(queue.recycle_reader(reader));
}

TEST_F(MultiQueueTest, ElementsSentBeforeAnyReaderGoToTheFirstReader) {
    Queue queue(&log_, &key_, nullptr, 4);
    TestItem *a = send(queue, 10);
    TestItem *b = send(queue, 20);
    WrapperReader<TestItem> *reader = queue.create_reader();
    // The reader exposes the very key the queue was built with, so addresses are compared.
    EXPECT_EQ(reader->get_joint_index(), &key_);
    EXPECT_EQ(reader->read(10), a);
    EXPECT_EQ(reader->read(10), b);
    // The queue is empty now, so the read gives up after its limit and returns null.
    EXPECT_EQ(reader->read(1), nullptr);
    reader->recycle(a);
    reader->recycle(b);
    EXPECT_EQ(a->recycled, 1);
    EXPECT_TRUE(queue.recycle_reader(reader));
}

TEST_F(MultiQueueTest, LateReaderStartsWhereTheFirstReaderStands) {
    Queue queue(&log_, &key_, nullptr, 8);
    WrapperReader<TestItem> *first = queue.create_reader();
    TestItem *items[5];
    for (int i = 0; i < 5; ++i)
        items[i] = send(queue, 100 + i);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(first->read(10), items[i]);
    // Five elements at 100 to 104 were sent and the first reader took three, so the new reader
    // starts with the two left, at 103 and 104.
    WrapperReader<TestItem> *late = queue.create_reader();
    EXPECT_EQ(late->node_size(), 2);
    EXPECT_EQ(late->start_position(), 103);
    TestItem *later = send(queue, 200);
    EXPECT_EQ(late->read(10), items[3]);
    EXPECT_EQ(late->read(10), items[4]);
    EXPECT_EQ(late->read(10), later);

    // The three taken before the late reader joined are owed by the first only.
    for (int i = 0; i < 3; ++i) {
        first->recycle(items[i]);
        EXPECT_EQ(items[i]->recycled, 1) << i;
    }
    // The rest return only once both readers gave them back.
    late->recycle(items[3]);
    // Owed by two readers since the late one joined, so one return is not enough.
    EXPECT_EQ(items[3]->recycled, 0);
    EXPECT_EQ(first->read(10), items[3]);
    first->recycle(items[3]);
    EXPECT_EQ(items[3]->recycled, 1);
    late->recycle(items[4]);
    late->recycle(later);
    queue.recycle_reader(first);  // drains items[4] and `later` from its queue
    // The late reader had already returned both elements, which makes the first reader's drain the
    // last return.
    EXPECT_EQ(items[4]->recycled, 1);
    EXPECT_EQ(later->recycled, 1);
    queue.recycle_reader(late);
}

TEST_F(MultiQueueTest, ReaderLeavingWithElementsPendingReleasesThemOnce) {
    Queue queue(&log_, &key_, nullptr, 4);
    WrapperReader<TestItem> *a = queue.create_reader();
    WrapperReader<TestItem> *b = queue.create_reader();
    TestItem *one = send(queue, 1);
    TestItem *two = send(queue, 2);
    EXPECT_EQ(a->read(10), one);
    EXPECT_EQ(b->read(10), one);
    b->recycle(one);
    EXPECT_TRUE(queue.recycle_reader(b));  // `two` waits in b's queue and is drained
    // Two readers owed this element; the drain settles the share of b, and a still has it unread.
    EXPECT_EQ(two->recycled, 0);
    a->recycle(one);
    EXPECT_EQ(one->recycled, 1);
    // Back to two readers: a stale count must not release `two` early.
    WrapperReader<TestItem> *c = queue.create_reader();
    // The new reader starts where a stands, with `two` still unread, so the element is again owed
    // by two.
    EXPECT_EQ(c->read(10), two);
    c->recycle(two);
    EXPECT_EQ(two->recycled, 0);
    EXPECT_EQ(a->read(10), two);
    a->recycle(two);
    EXPECT_EQ(two->recycled, 1);
    queue.recycle_reader(a);
    queue.recycle_reader(c);
}

TEST_F(MultiQueueTest, RecyclingTheOnlyReaderKeepsTheInitialQueue) {
    Queue queue(&log_, &key_, nullptr, 4);
    WrapperReader<TestItem> *reader = queue.create_reader();
    TestItem *drained = send(queue, 5);
    EXPECT_FALSE(queue.recycle_reader(nullptr));
    EXPECT_TRUE(queue.recycle_reader(reader));
    EXPECT_FALSE(queue.recycle_reader(reader));  // already gone
    EXPECT_EQ(drained->recycled, 1);
    // The queue outlives its last reader, but drained: the next reader must not find the old
    // element.
    EXPECT_EQ(queue.node_size(), 0);
    TestItem *next = send(queue, 6);
    // The pool may hand out the drained element again, whose counter already stands at 1, so the
    // return is measured against this baseline.
    int returns_before = next->recycled;
    WrapperReader<TestItem> *again = queue.create_reader();
    EXPECT_EQ(again->read(10), next);
    again->recycle(next);
    EXPECT_EQ(next->recycled, returns_before + 1);
    queue.recycle_reader(again);
}

TEST_F(MultiQueueTest, ExhaustedPoolTimesOutOrHandsAReturnToTheWaiter) {
    Queue queue(&log_, &key_, nullptr, 2);
    EXPECT_EQ(queue.max_node_size(), 2);
    TestItem *a = queue.acquire(5);
    TestItem *b = queue.acquire(5);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a, b);
    EXPECT_EQ(queue.acquire(5), nullptr);
    std::thread returner([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        queue.recycle(b);
    });
    // Both elements are out, so this waits without limit until the other thread returns b, and
    // gets exactly that one.
    EXPECT_EQ(queue.acquire(0), b);
    returner.join();
    // A second return of the same element is refused, so the free list never
    // holds it twice.
    queue.recycle(a);
    queue.recycle(a);
    EXPECT_EQ(a->recycled, 1);
    EXPECT_EQ(queue.acquire(5), a);
    // Only a was free; b is still held since the unlimited acquire above.
    EXPECT_EQ(queue.acquire(5), nullptr);
    queue.recycle(a);
    queue.recycle(b);
}

TEST_F(MultiQueueTest, StatisticsFollowPositionedElementsOnly) {
    Queue queue(&log_, &key_, nullptr, 4);
    WrapperReader<TestItem> *reader = queue.create_reader();
    // Position -1 marks an element without a position: it counts in node_size but not in bytes or
    // positions, which read 0 while nothing positioned is queued.
    TestItem *marker = send(queue, -1, 0);
    EXPECT_EQ(queue.node_size(), 1);
    EXPECT_EQ(queue.bytes(), 0);
    EXPECT_EQ(queue.start_position(), 0);
    EXPECT_EQ(queue.end_position(), 0);
    TestItem *p100 = send(queue, 100, 7);
    TestItem *p140 = send(queue, 140, 9);
    EXPECT_EQ(queue.start_position(), 100);
    EXPECT_EQ(queue.end_position(), 140);
    // 7 + 9; the marker adds nothing.
    EXPECT_EQ(queue.bytes(), 16);
    EXPECT_EQ(reader->read(10), marker);  // a marker leaves the statistics alone
    EXPECT_EQ(reader->start_position(), 100);
    EXPECT_EQ(reader->peek(10), p100);
    // Peek leaves the element in place: p100 and p140 are both still queued.
    EXPECT_EQ(reader->node_size(), 2);
    EXPECT_EQ(reader->read(10), p100);
    EXPECT_EQ(reader->start_position(), 140);
    EXPECT_EQ(reader->bytes(), 9);
    EXPECT_EQ(reader->read(10), p140);
    EXPECT_EQ(reader->start_position(), 0);
    EXPECT_EQ(reader->end_position(), 0);
    for (TestItem *item : {marker, p100, p140})
        reader->recycle(item);
    queue.recycle_reader(reader);
}

TEST_F(MultiQueueTest, QueuesSharingAPoolCountTheirOwnReaders) {
    Queue owner(&log_, &key_, nullptr, 4);
    // The pool is borrowed from the owner, so the 99 has no effect and the capacity stays 4.
    // Declared second, this queue is destroyed before the one it borrows from.
    Queue pending(&log_, &key_, &owner, 99);
    EXPECT_EQ(pending.max_node_size(), 4);
    WrapperReader<TestItem> *o1 = owner.create_reader();
    WrapperReader<TestItem> *o2 = owner.create_reader();
    WrapperReader<TestItem> *p1 = pending.create_reader();
    TestItem *from_pending = send(pending, 1);
    TestItem *from_owner = send(owner, 2);
    EXPECT_EQ(p1->read(10), from_pending);
    p1->recycle(from_pending);
    EXPECT_EQ(from_pending->recycled, 1);
    EXPECT_EQ(o1->read(10), from_owner);
    o1->recycle(from_owner);
    // The number of returns needed comes from the queue an element was sent through: one for the
    // pending queue, two here.
    EXPECT_EQ(from_owner->recycled, 0);
    EXPECT_EQ(o2->read(10), from_owner);
    o2->recycle(from_owner);
    EXPECT_EQ(from_owner->recycled, 1);
    pending.recycle_reader(p1);
    owner.recycle_reader(o1);
    owner.recycle_reader(o2);
}

TEST_F(MultiQueueTest, ClearReturnsEverythingAndWakesUnlimitedWaits) {
    Queue queue(&log_, &key_, nullptr, 2);
    WrapperReader<TestItem> *reader = queue.create_reader();
    TestItem *held = send(queue, 1);
    EXPECT_EQ(reader->read(10), held);
    TestItem *queued = send(queue, 2);
    // Both elements are out: an acquire without limit and a read of the
    // (soon empty) queue without limit both wait.
    std::atomic<bool> read_done{false}, acquire_done{false};
    TestItem *acquired = queued;
    std::thread acquirer([&] {
        acquired = queue.acquire(0);
        acquire_done = true;
    });
    queue.clear();  // returns `queued`; the acquirer may take it
    std::thread waiter([&] {
        EXPECT_EQ(reader->read(0), nullptr);
        read_done = true;
    });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A clear may run before the other thread has begun its read and then has no wait to end, so
    // it is repeated until both threads report.
    while ((!read_done || !acquire_done) && std::chrono::steady_clock::now() < deadline) {
        queue.clear();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    waiter.join();
    acquirer.join();
    EXPECT_TRUE(read_done);
    // The reader still holds the other element, so this is the only one the pool could give out.
    EXPECT_EQ(acquired, queued);
    // The later clears leave an element alone once the acquirer holds it.
    EXPECT_EQ(queued->recycled, 1);
    queue.recycle(acquired);
    reader->recycle(held);
    queue.recycle_reader(reader);
}

TEST(DebugNormalCacheFactory, DestroysOnlyWhatItCreated) {
    CaptureLog log;
    DebugNormalCacheFactory<TestItem> factory(&log);
    TestItem *made = factory.create();
    TestItem stranger(&log);
    // The stranger lives on the stack, so the factory must report it and not delete it.
    factory.destroy(&stranger);
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].second.find("abnormal cache 0x"), std::string::npos);
    factory.destroy(made);  // ASan reports a leak if this did not delete it
    // Destroying its own element adds no line to the log.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(ConcurrentCachePool, DestructionDestroysEveryCreatedElement) {
    CaptureLog log;
    auto *pool = new ConcurrentCachePool<TestItem>(&log, 3, new DebugNormalCacheFactory<TestItem>(&log));
    // One element stays out and one goes back, so destruction meets both states.
    TestItem *out = pool->acquire(1);
    TestItem *back = pool->acquire(1);
    pool->recycle(back);
    ASSERT_NE(out, nullptr);
    delete pool;  // both are destroyed; LSan reports a leak otherwise
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace ZMedia
