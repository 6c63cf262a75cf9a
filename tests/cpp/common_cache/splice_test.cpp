#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "capture_log.h"
#include "common/cache/find_wrapper_multi_queue.h"
#include "common/cache/wrapper_multi_queue.h"
#include "test_item.h"

namespace ZMedia {
namespace {

using test::CaptureLog;
using test::TestItem;
using Queue = WrapperMultiQueue<TestItem>;
using Reader = WrapperReader<TestItem>;

TestItem *send(Queue &queue, long position, long size) {
    TestItem *item = queue.acquire(1000);
    EXPECT_NE(item, nullptr);
    if (!item)
        return nullptr;
    item->position_ms = position;
    item->size = size;
    queue.send(item);
    return item;
}

// Reads until the queue stays empty, returning each element at once.
std::vector<TestItem *> read_all(Reader *reader) {
    std::vector<TestItem *> seen;
    while (TestItem *item = reader->read(1)) {
        seen.push_back(item);
        reader->recycle(item);
    }
    return seen;
}

struct SpliceCase {
    const char *name;
    int readers;
    int old_sent;
    int read_by_first;     // old elements the first reader took before the splice
    bool marker_leads;     // the pending queue starts with a position-less marker
    bool join_after;       // a reader joins between the splice and the later sends
};

class SpliceTest : public ::testing::TestWithParam<SpliceCase> {
protected:
    CaptureLog log_;
    JointIndex key_;
};

// What waits in a live reader's queue after the splice: its unread old
// elements, then the pending ones in their order, then what is sent later.
TEST_P(SpliceTest, MovesPendingBehindEveryReaderInOrderWithStatistics) {
    const SpliceCase &c = GetParam();
    Queue live(&log_, &key_, nullptr, 64);
    Queue pending(&log_, &key_, &live, 60);
    std::vector<Reader *> readers;
    for (int i = 0; i < c.readers; ++i)
        readers.push_back(live.create_reader());

    std::vector<TestItem *> old_items, pending_items, later_items;
    for (int i = 0; i < c.old_sent; ++i)
        old_items.push_back(send(live, 1000 + 40 * i, 10 + i));
    for (int i = 0; i < c.read_by_first; ++i) {
        ASSERT_EQ(readers[0]->read(10), old_items[i]);
        readers[0]->recycle(old_items[i]);
    }
    if (c.marker_leads)
        pending_items.push_back(send(pending, -1, 0));
    for (int i = 0; i < 5; ++i)
        pending_items.push_back(send(pending, 3000 + 40 * i, 100 + i));

    ASSERT_TRUE(pending.splice_into(&live));
    EXPECT_EQ(pending.node_size(), 0);
    EXPECT_EQ(pending.bytes(), 0);
    EXPECT_EQ(pending.start_position(), 0);
    EXPECT_EQ(pending.end_position(), 0);

    // Each reader's queue before the later sends, and its statistics.
    auto waiting_for = [&](int reader) {
        std::vector<TestItem *> waiting(old_items.begin() + (reader == 0 ? c.read_by_first : 0),
                                        old_items.end());
        waiting.insert(waiting.end(), pending_items.begin(), pending_items.end());
        return waiting;
    };
    for (int r = 0; r < c.readers; ++r) {
        std::vector<TestItem *> waiting = waiting_for(r);
        long bytes = 0, start = 0, end = 0;
        for (TestItem *item : waiting) {
            if (item->position_ms == -1)
                continue;
            bytes += item->size;
            if (start == 0)
                start = item->position_ms;
            end = item->position_ms;
        }
        SCOPED_TRACE(r);
        EXPECT_EQ(readers[r]->node_size(), static_cast<int>(waiting.size()));
        EXPECT_EQ(readers[r]->bytes(), bytes);
        EXPECT_EQ(readers[r]->start_position(), start);
        EXPECT_EQ(readers[r]->end_position(), end);
    }
    EXPECT_EQ(live.node_size(), static_cast<int>(waiting_for(0).size()));

    std::vector<std::vector<TestItem *>> expected;
    for (int r = 0; r < c.readers; ++r)
        expected.push_back(waiting_for(r));
    if (c.join_after) {
        readers.push_back(live.create_reader());
        expected.push_back(waiting_for(0));  // starts where the first reader stands
    }
    for (int i = 0; i < 3; ++i)
        later_items.push_back(send(live, 5000 + 40 * i, 7));
    for (auto &sequence : expected)
        sequence.insert(sequence.end(), later_items.begin(), later_items.end());

    // Elements the first reader returned early were reused: count returns from here.
    std::map<TestItem *, int> returns_before;
    for (auto *items : {&old_items, &pending_items, &later_items})
        for (TestItem *item : *items)
            returns_before[item] = item->recycled;
    auto returns = [&](TestItem *item) { return item->recycled - returns_before[item]; };
    for (size_t r = 0; r < readers.size(); ++r) {
        // No pending element goes back to the pool before every reader gave it back.
        for (TestItem *item : pending_items)
            EXPECT_EQ(returns(item), 0) << "reader " << r;
        EXPECT_EQ(read_all(readers[r]), expected[r]) << "reader " << r;
    }
    for (auto *items : {&old_items, &pending_items, &later_items})
        for (size_t i = 0; i < items->size(); ++i) {
            if (items == &old_items && static_cast<int>(i) < c.read_by_first)
                continue;  // returned before the splice
            EXPECT_EQ(returns((*items)[i]), 1) << (*items)[i]->position_ms;
        }
    for (Reader *reader : readers)
        EXPECT_TRUE(live.recycle_reader(reader));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpliceTest,
    ::testing::Values(SpliceCase{"OneReaderOldUnread", 1, 3, 0, false, false},
                      SpliceCase{"OneReaderDrained", 1, 3, 3, false, false},
                      SpliceCase{"NoReaderYet", 0, 2, 0, false, true},
                      SpliceCase{"TwoReadersApart", 2, 4, 2, false, false},
                      SpliceCase{"TwoReadersMarkerLeads", 2, 4, 4, true, false},
                      SpliceCase{"ThreeReadersOneJoinsMeanwhile", 3, 4, 1, false, true},
                      SpliceCase{"EmptyLiveMarkerLeadsJoiner", 2, 0, 0, true, true}),
    [](const auto &info) { return std::string(info.param.name); });

// Elements handed from the pending queue's pool owe nothing twice: the pool
// cannot take back what is not its own, so such a splice is refused.
TEST(Splice, RefusedUnlessBothShareOnePool) {
    CaptureLog log;
    JointIndex key;
    Queue live(&log, &key, nullptr, 8);
    Queue foreign(&log, &key, nullptr, 8);
    Reader *reader = live.create_reader();
    TestItem *waiting = send(foreign, 100, 5);
    EXPECT_FALSE(foreign.splice_into(&live));
    EXPECT_FALSE(foreign.splice_into(&foreign));
    EXPECT_FALSE(foreign.splice_into(nullptr));
    EXPECT_EQ(foreign.node_size(), 1);
    EXPECT_EQ(foreign.bytes(), 5);
    EXPECT_EQ(live.node_size(), 0);
    EXPECT_EQ(reader->read(1), nullptr);
    foreign.clear();
    EXPECT_EQ(waiting->recycled, 1);
    live.recycle_reader(reader);
}

// Only the pending queue's first reader queue moves; an element also owed by
// its other reader queue returns once, after the live readers and that queue
// have all let it go.
TEST(Splice, ElementStillOwedByAnotherPendingQueueReturnsOnce) {
    CaptureLog log;
    JointIndex key;
    Queue live(&log, &key, nullptr, 8);
    auto pending = std::make_unique<Queue>(&log, &key, &live, 60);
    Reader *first = pending->create_reader();
    Reader *second = pending->create_reader();
    (void)first;
    (void)second;
    TestItem *item = send(*pending, 200, 3);
    Reader *a = live.create_reader();
    Reader *b = live.create_reader();
    ASSERT_TRUE(pending->splice_into(&live));
    EXPECT_EQ(read_all(a), std::vector<TestItem *>{item});
    EXPECT_EQ(read_all(b), std::vector<TestItem *>{item});
    EXPECT_EQ(item->recycled, 0);
    pending.reset();  // drains the second reader queue
    EXPECT_EQ(item->recycled, 1);
    live.recycle_reader(a);
    live.recycle_reader(b);
}

// Readers waiting without limit on an empty live queue wake with the first
// spliced element.
TEST(Splice, WakesReadersBlockedOnTheTarget) {
    CaptureLog log;
    JointIndex key;
    Queue live(&log, &key, nullptr, 8);
    Queue pending(&log, &key, &live, 60);
    std::vector<Reader *> readers{live.create_reader(), live.create_reader(), live.create_reader()};
    TestItem *head = send(pending, 400, 1);
    TestItem *next = send(pending, 440, 1);
    std::vector<TestItem *> got(readers.size(), nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < readers.size(); ++i)
        // A generous limit, so a missed wake-up fails instead of hanging.
        threads.emplace_back([&, i] { got[i] = readers[i]->read(30000); });
    ASSERT_TRUE(pending.splice_into(&live));
    for (auto &thread : threads)
        thread.join();
    for (size_t i = 0; i < readers.size(); ++i) {
        EXPECT_EQ(got[i], head) << i;
        readers[i]->recycle(got[i]);
        EXPECT_EQ(readers[i]->read(1), next);
        readers[i]->recycle(next);
    }
    EXPECT_EQ(head->recycled, 1);
    EXPECT_EQ(next->recycled, 1);
    for (Reader *reader : readers)
        live.recycle_reader(reader);
}

// A reader consuming while the sender feeds the live queue, splices the
// pre-buffered run in and feeds on: it sees every position once, in order.
TEST(Splice, ConcurrentReaderSeesOldPendingThenLaterInOrder) {
    CaptureLog log;
    JointIndex key;
    Queue live(&log, &key, nullptr, 48);
    Queue pending(&log, &key, &live, 60);
    Reader *reader = live.create_reader();
    const long old_count = 200, pending_count = 20, later_count = 200;
    const long total = old_count + pending_count + later_count;
    for (long p = old_count + 1; p <= old_count + pending_count; ++p)
        send(pending, p, 1);
    std::atomic<long> out_of_order{0};
    std::thread consumer([&] {
        for (long expected = 1; expected <= total; ++expected) {
            TestItem *item = reader->read(0);
            if (!item)
                break;
            if (item->position_ms != expected)
                ++out_of_order;
            reader->recycle(item);
        }
    });
    for (long p = 1; p <= old_count; ++p)
        send(live, p, 1);
    ASSERT_TRUE(pending.splice_into(&live));
    for (long p = old_count + pending_count + 1; p <= total; ++p)
        send(live, p, 1);
    consumer.join();
    EXPECT_EQ(out_of_order, 0);
    EXPECT_EQ(reader->node_size(), 0);
    live.recycle_reader(reader);
}

TEST(FindWrapperMultiQueue, MatchesUserTypeUrlTypeAndMediaTypeOnly) {
    CaptureLog log;
    JointIndex main_video("main", ZAUDIO_AND_VIDEO, 1, 0, 0, AVMEDIA_TYPE_VIDEO);
    JointIndex main_audio("main", ZAUDIO_AND_VIDEO, 1, 1, 1, AVMEDIA_TYPE_AUDIO);
    JointIndex main_audio_url("main", ZAUDIO, 1, 0, 0, AVMEDIA_TYPE_AUDIO);
    JointIndex ad_video("ad", ZAUDIO_AND_VIDEO, 1, 0, 0, AVMEDIA_TYPE_VIDEO);
    std::vector<std::unique_ptr<Queue>> owned;
    owned.push_back(std::make_unique<Queue>(&log, nullptr, nullptr, 1));
    for (JointIndex *key : {&main_video, &main_audio, &main_audio_url, &ad_video})
        owned.push_back(std::make_unique<Queue>(&log, key, nullptr, 1));
    std::vector<Queue *> borrowed;
    for (auto &queue : owned)
        borrowed.push_back(queue.get());
    borrowed.push_back(nullptr);

    struct Case {
        const char *name;
        JointIndex info;
        Queue *expected;
    } cases[] = {
        // Another quality, stream id and index: the same kind of stream.
        {"video of another quality", {"main", ZAUDIO_AND_VIDEO, 3, 7, 5, AVMEDIA_TYPE_VIDEO}, owned[1].get()},
        {"audio", {"main", ZAUDIO_AND_VIDEO, 3, 0, 0, AVMEDIA_TYPE_AUDIO}, owned[2].get()},
        {"audio url", {"main", ZAUDIO, 2, 1, 1, AVMEDIA_TYPE_AUDIO}, owned[3].get()},
        {"other user type", {"ad", ZAUDIO_AND_VIDEO, 2, 0, 0, AVMEDIA_TYPE_VIDEO}, owned[4].get()},
        {"no such url type", {"main", ZVIDEO, 2, 0, 0, AVMEDIA_TYPE_VIDEO}, nullptr},
        {"no such media type", {"main", ZAUDIO_AND_VIDEO, 1, 2, 2, AVMEDIA_TYPE_SUBTITLE}, nullptr},
        {"no such user type", {"extra", ZAUDIO_AND_VIDEO, 1, 0, 0, AVMEDIA_TYPE_VIDEO}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find_wrapper_multi_queue(owned, &c.info), c.expected);
        EXPECT_EQ(find_wrapper_multi_queue(borrowed, &c.info), c.expected);
    }
    EXPECT_EQ(find_wrapper_multi_queue(owned, nullptr), nullptr);
}

}  // namespace
}  // namespace ZMedia
