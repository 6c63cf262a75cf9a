#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/notify/notify_keys.h"
#include "common/notify/notify_listener_collection.h"

namespace ZMedia {
namespace {

struct Event {
    std::string user_type;
    URLType url_type;
    int quality, stream_id, stream_index;
    AVMediaType media_type;
    NotifyType code;
    int argc;
    int first;
    int second;
};

class Recorder : public INotifyListener {
public:
    void on_notify(const std::string &user_type, URLType url_type, int quality, int stream_id,
                   int stream_index, AVMediaType media_type, NotifyType code, int argc,
                   const NotifyArgs &args) override {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back({user_type, url_type, quality, stream_id, stream_index, media_type, code,
                          argc, args.get_int(0), args.get_int(1)});
        if (on_event)
            on_event();
    }
    size_t count() {
        std::lock_guard<std::mutex> lock(mutex);
        return events.size();
    }
    std::mutex mutex;
    std::vector<Event> events;
    std::function<void()> on_event;
};

void notify_global(NotifyListenerCollection &collection, NotifyType code) {
    collection.notify_listeners("", ZURLTYPE_INVALID, -1, -1, -1, AVMEDIA_TYPE_UNKNOWN, code, 0);
}

TEST(NotifyFanout, DuplicatesAreCalledTwiceAndRemovedTogether) {
    NotifyListenerCollection collection;
    Recorder a;
    notify_global(collection, NOTIFY_SUBTITLE_ENABLED);  // nobody listens yet
    collection.add_notify_listener(&a);
    collection.add_notify_listener(&a);
    collection.add_notify_listener(nullptr);
    notify_global(collection, NOTIFY_SUBTITLE_DISABLED);
    EXPECT_EQ(a.count(), 2u);
    collection.remove_notify_listener(&a);
    notify_global(collection, NOTIFY_SUBTITLE_DISABLED);
    EXPECT_EQ(a.count(), 2u);
}

TEST(NotifyFanout, SelfRemovalLetsTheRestOfTheFanOutRun) {
    NotifyListenerCollection collection;
    Recorder leaving, staying;
    leaving.on_event = [&] { collection.remove_notify_listener(&leaving); };
    collection.add_notify_listener(&leaving);
    collection.add_notify_listener(&staying);
    notify_global(collection, NOTIFY_SUBTITLE_DISABLED);
    notify_global(collection, NOTIFY_SUBTITLE_ENABLED);
    EXPECT_EQ(leaving.count(), 1u);
    EXPECT_EQ(staying.count(), 2u);
}

class Reentrant : public INotifyListener {
public:
    explicit Reentrant(NotifyListenerCollection &collection) : collection_(collection) {}
    void on_notify(const std::string &, URLType, int, int, int, AVMediaType, NotifyType code, int,
                   const NotifyArgs &) override {
        codes.push_back(code);
        if (code == NOTIFY_BUFFERING_START)
            collection_.notify_listeners("", ZVIDEO, 0, 0, 0, AVMEDIA_TYPE_UNKNOWN,
                                         NOTIFY_BUFFERING_END, 1, 0);
    }
    std::vector<NotifyType> codes;

private:
    NotifyListenerCollection &collection_;
};

TEST(NotifyFanout, NotifyingFromInsideAListenerDoesNotDeadlock) {
    NotifyListenerCollection collection;
    Reentrant listener(collection);
    collection.add_notify_listener(&listener);
    collection.notify_listeners("", ZVIDEO, 0, 0, 0, AVMEDIA_TYPE_UNKNOWN, NOTIFY_BUFFERING_START,
                                1, 0);
    EXPECT_EQ(listener.codes, (std::vector<NotifyType>{NOTIFY_BUFFERING_START, NOTIFY_BUFFERING_END}));
}

TEST(NotifyFanout, KeyAndCountedValuesReachTheListener) {
    NotifyListenerCollection collection;
    Recorder a;
    collection.add_notify_listener(&a);
    // Immediate switch: argc 2, the third value not counted.
    collection.notify_listeners("hd", ZAUDIO_AND_VIDEO, 3, -1, -1, AVMEDIA_TYPE_UNKNOWN,
                                NOTIFY_QUALITY_SWITCH_START, 2, 720, 9);
    collection.notify_listeners("hd", ZAUDIO_AND_VIDEO, 3, -1, -1, AVMEDIA_TYPE_UNKNOWN,
                                NOTIFY_QUALITY_SWITCH_START, 3, 720, 9, 0);
    ASSERT_EQ(a.events.size(), 2u);
    for (const Event &event : a.events) {
        EXPECT_EQ(event.user_type, "hd");
        EXPECT_EQ(event.first, 720);
        EXPECT_EQ(event.second, 9);
    }
    EXPECT_EQ(a.events[0].argc, 2);
    EXPECT_EQ(a.events[1].argc, 3);
}

TEST(NotifyFanout, FixedKeysCarryTheirSixFields) {
    NotifyListenerCollection collection;
    Recorder a;
    collection.add_notify_listener(&a);
    StreamElement element(ZAUDIO, 128, "http://h/a", "music", true, "", "",
                          VIDEO_RENDER_TYPE_PLAIN, StreamElement::URL_METHOD_DEFAULT, nullptr);
    JointIndex stream("main", ZVIDEO, 720, 0x1e0, 1, AVMEDIA_TYPE_VIDEO);
    struct Case {
        JointIndex key;
        std::string user_type;
        URLType url_type;
        int quality, stream_id, stream_index;
        AVMediaType media_type;
    } cases[] = {
        {NotifyKeys::global(), "", ZURLTYPE_INVALID, -1, -1, -1, AVMEDIA_TYPE_UNKNOWN},
        {NotifyKeys::player(), "", ZAUDIO_AND_VIDEO, -1, -1, -1, AVMEDIA_TYPE_UNKNOWN},
        {NotifyKeys::detector(), "", ZVIDEO, 0, 0, 0, AVMEDIA_TYPE_UNKNOWN},
        {NotifyKeys::opened(), "", ZURLTYPE_INVALID, 0, -1, -1, AVMEDIA_TYPE_UNKNOWN},
        {NotifyKeys::element(element), "music", ZAUDIO, 128, -1, -1, AVMEDIA_TYPE_UNKNOWN},
        {stream, "main", ZVIDEO, 720, 0x1e0, 1, AVMEDIA_TYPE_VIDEO},
    };
    for (const Case &c : cases)
        collection.notify_listeners(c.key, NOTIFY_VIDEO_SIZE_CHANGED, 2, 64, 48);
    ASSERT_EQ(a.events.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Event &e = a.events[i];
        const Case &c = cases[i];
        EXPECT_EQ(e.user_type, c.user_type) << i;
        EXPECT_EQ(e.url_type, c.url_type) << i;
        EXPECT_EQ(e.quality, c.quality) << i;
        EXPECT_EQ(e.stream_id, c.stream_id) << i;
        EXPECT_EQ(e.stream_index, c.stream_index) << i;
        EXPECT_EQ(e.media_type, c.media_type) << i;
        EXPECT_EQ(e.first, 64);
        EXPECT_EQ(e.second, 48);
    }
}

// Emitters and listener churn at once: a listener present throughout hears
// every event, removed ones hear nothing after the churn ended.
TEST(NotifyFanout, ConcurrentAddRemoveDuringFanOuts) {
    NotifyListenerCollection collection;
    Recorder steady;
    collection.add_notify_listener(&steady);
    std::vector<Recorder> churners(4);
    constexpr int kEmitters = 3, kEventsEach = 2000, kChurnRounds = 2000;

    std::vector<std::thread> threads;
    for (int e = 0; e < kEmitters; ++e)
        threads.emplace_back([&] {
            for (int i = 0; i < kEventsEach; ++i)
                collection.notify_listeners("", ZVIDEO, 0, 0, 0, AVMEDIA_TYPE_UNKNOWN, NOTIFY_FPS,
                                            1, i);
        });
    for (Recorder &churner : churners)
        threads.emplace_back([&] {
            for (int i = 0; i < kChurnRounds; ++i) {
                collection.add_notify_listener(&churner);
                collection.remove_notify_listener(&churner);
            }
        });
    for (std::thread &thread : threads)
        thread.join();

    EXPECT_EQ(steady.count(), static_cast<size_t>(kEmitters * kEventsEach));
    std::vector<size_t> before;
    for (Recorder &churner : churners)
        before.push_back(churner.count());
    notify_global(collection, NOTIFY_FPS);
    for (size_t i = 0; i < churners.size(); ++i)
        EXPECT_EQ(churners[i].count(), before[i]);
    EXPECT_EQ(steady.count(), static_cast<size_t>(kEmitters * kEventsEach + 1));
}

}  // namespace
}  // namespace ZMedia
