// The seek synchroniser on real queues of hand-made decoded frames and audio
// blocks: what it discards, what it reports, where it stops, and its start
// and stop rules.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "capture_log.h"
#include "common/cache/wrapper_multi_queue.h"
#include "common/model/joint_index.h"
#include "module/seek/seek_synchronizer.h"
#include "notify_recorder.h"

namespace ZMedia::test {
namespace {

using VideoFrame = CodecFrameWrapper<GL2DTexture>;

// One queued element: a marker or a frame of a serial at a position.
struct Item {
    // The flag tells data from start and end markers, and equality compares all three fields, so a
    // test can check that a marker stayed at the head.
    JointWrapperFlag flag;
    int serial;
    long position;
};
Item data(int serial, long position) { return {WRAPPER_FLAG_DATA, serial, position}; }
// A start marker has no position of its own; -1 fills the field.
Item start_marker(int serial) { return {WRAPPER_FLAG_START, serial, -1}; }
Item end_marker(int serial, long position) { return {WRAPPER_FLAG_END, serial, position}; }

constexpr int AUDIO_SAMPLES = 441;
// Two channels of two-byte samples: 441 * 2 * 2 = 1764 bytes, the size expected when one audio
// block is discarded.
constexpr int AUDIO_BLOCK_BYTES = AUDIO_SAMPLES * 2 * 2;

// A render's queue with one reader, filled by hand.
template <typename T>
class FilledQueue {
public:
    // The queue keeps being used with the address of key_, and the reader comes from the queue, so
    // the members must stay declared in the order key_, queue_, reader_.
    FilledQueue(BaseLog *log, AVMediaType type)
        : key_("main", ZAUDIO_AND_VIDEO, 2, 7, type == AVMEDIA_TYPE_VIDEO ? 0 : 1, type),
          queue_(log, &key_, nullptr, 16), reader_(queue_.create_reader()) {}
    // The reader goes back while the queue still exists, as members are destroyed after this body.
    // Proxies handed to a synchroniser use this same reader, so the tests declare the queues
    // before the synchroniser.
    ~FilledQueue() { queue_.recycle_reader(reader_); }

    void fill(const std::vector<Item> &items) {
        for (const Item &item : items) {
            T *element = queue_.acquire(1000);
            // A fatal assertion leaves fill() alone, not the test that called it; the test goes on
            // with a partly filled queue and a recorded failure.
            ASSERT_NE(element, nullptr);
            set(element, item);
            queue_.send(element);
        }
    }
    // The head without taking it.
    std::optional<Item> head() {
        T *element = reader_->peek(1);
        // An empty queue gives nullopt, which compares unequal to any expected item.
        if (!element)
            return std::nullopt;
        return Item{element->wrapper_flag(), element->serial(), element->position()};
    }
    WrapperReader<T> *reader() { return reader_; }
    const JointIndex &key() const { return key_; }

private:
    // The overload is picked by the queue's element type. The quality serial is ten times the
    // serial, 50 for serial 5, so a discard that mixed up the two numbers would show.
    static void set(VideoFrame *frame, const Item &item) {
        frame->set_wrapper_flag(item.flag);
        frame->set_serial(item.serial);
        frame->set_position(item.position);
        frame->set_quality_serial(item.serial * 10);
    }
    static void set(AudioPreTransformFrameWrapper *block, const Item &item) {
        // Markers get zero samples and data blocks 441, so only data has a payload to account for.
        block->reformat(2, AV_CH_LAYOUT_STEREO, item.flag == WRAPPER_FLAG_DATA ? AUDIO_SAMPLES : 0,
                        AV_SAMPLE_FMT_S16, 44100);
        block->set_time(0, item.position, 0, item.serial, 0, item.flag, item.serial * 10, 2, 0, nullptr);
    }

    JointIndex key_;
    WrapperMultiQueue<T> queue_;
    WrapperReader<T> *reader_;
};

// Records the finish call and the thread it came on.
class Finish : public SeekSynchronizerFinishListener {
public:
    void on_seek_synchronizer_finish(long position) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Every call is kept rather than the last one, so comparing the whole list also catches a
        // listener that was told twice.
        positions_.push_back(position);
        thread_ = std::this_thread::get_id();
        cv_.notify_all();
    }
    bool wait(int timeout_ms = 5000) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate covers a call made before the wait began; false means the time ran out.
        return cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return !positions_.empty(); });
    }
    std::vector<long> positions() {
        std::lock_guard<std::mutex> lock(mutex_);
        return positions_;
    }
    std::thread::id thread() {
        std::lock_guard<std::mutex> lock(mutex_);
        return thread_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<long> positions_;
    std::thread::id thread_;
};

// One discard notification as expected: node count after the pop, bytes,
// the queue's start and end, the frame's serial and quality serial.
struct Discard {
    int64_t count, bytes, start, end, serial, quality_serial;
};

// Turns the recorded notifications of one code into comparable values, and checks on the way that
// they name the queue they came from. The checks are EXPECTs because a fatal assertion cannot be
// used in a function that returns a value.
std::vector<Discard> discards(const NotifyRecorder &recorder, int code, const JointIndex &key) {
    std::vector<Discard> out;
    for (const Notification &n : recorder.of(code)) {
        EXPECT_EQ(n.argc, 6);
        EXPECT_EQ(n.user_type, key.get_user_type());
        EXPECT_EQ(n.quality, key.get_quality());
        EXPECT_EQ(n.stream_id, key.get_stream_id());
        EXPECT_EQ(n.stream_index, key.get_stream_index());
        EXPECT_EQ(n.media_type, key.get_media_type());
        // The byte count must travel as a 64-bit value, whatever its size.
        EXPECT_EQ(n.kinds[1], NotifyValue::KIND_INT64);
        out.push_back({n.number(0), n.number(1), n.number(2), n.number(3), n.number(4), n.number(5)});
    }
    return out;
}

// Comparing vectors of discards in EXPECT_EQ needs this operator, and the stream operator below
// makes a failed comparison readable.
bool operator==(const Discard &a, const Discard &b) {
    return a.count == b.count && a.bytes == b.bytes && a.start == b.start && a.end == b.end &&
           a.serial == b.serial && a.quality_serial == b.quality_serial;
}
std::ostream &operator<<(std::ostream &out, const Discard &d) {
    return out << "{" << d.count << "," << d.bytes << "," << d.start << "," << d.end << "," << d.serial << ","
               << d.quality_serial << "}";
}
bool operator==(const Item &a, const Item &b) {
    return a.flag == b.flag && a.serial == b.serial && a.position == b.position;
}
std::ostream &operator<<(std::ostream &out, const Item &i) {
    return out << "{flag " << i.flag << ", serial " << i.serial << ", " << i.position << " ms}";
}

// One row of the table: what the queues hold, what is sought, and what must remain. An empty
// discard list means that nothing may be reported, not that reports are ignored.
struct SynchCase {
    std::string name;
    std::optional<std::vector<Item>> video;  // none: no video reader
    std::optional<std::vector<Item>> audio;  // none: no audio reader
    int serial;
    long position;
    // When true, data of the right serial but before `position` is dropped as well; when false,
    // the first data of the serial ends the search.
    bool exact;
    std::vector<Discard> video_discards;
    std::vector<Discard> audio_discards;
    std::optional<Item> video_head;
    std::optional<Item> audio_head;
    long finish_position;
};

// Runs each row on fresh queues and checks four results: the discards reported, the element left
// at each head, the position told to the listener, and the thread it was told on. Markers that are
// dropped must leave no notification, while an end marker of the wanted serial ends the search
// even when it lies before an exact target, as 7000 does for 9000.
TEST(SeekSynchronizer, DiscardsInFrontOfTheNewSerialAndLeavesItsFrameAtTheHead) {
    // The byte figure belongs to the block taken out, not to those left. In the row with both
    // searches, dropping the block at 20 ms leaves two blocks, 2980 and 3003, yet reports one B.
    // The head 2980 stays although the target is 2990, since that row is not exact, and 2980 is
    // reported rather than video's 3000.
    const int B = AUDIO_BLOCK_BYTES;
    // In the first row the start marker goes without a report. Dropping 100 leaves two nodes from
    // 140 to 5000, hence {2, 0, 140, 5000, 5, 50}; dropping 140 leaves one, hence {1, 0, 5000,
    // 5000, 5, 50}. In the exact row the target 10000 rules out 9960 and keeps 10040, whereas the
    // row after it, not exact, keeps 9960 and reports nothing.
    const SynchCase cases[] = {
        {"start marker dropped silently, stale frames reported, the new frame stays",
         std::vector<Item>{start_marker(5), data(5, 100), data(5, 140), data(6, 5000)}, std::nullopt, 6, 4000, false,
         {{2, 0, 140, 5000, 5, 50}, {1, 0, 5000, 5000, 5, 50}}, {}, data(6, 5000), std::nullopt, 5000},
        {"exact: frames of the serial before the target are dropped too",
         std::vector<Item>{data(6, 9960), data(6, 10040), data(6, 10080)}, std::nullopt, 6, 10000, true,
         {{2, 0, 10040, 10080, 6, 60}}, {}, data(6, 10040), std::nullopt, 10040},
        {"not exact: the first frame of the serial whatever its position",
         std::vector<Item>{data(6, 9960), data(6, 10040)}, std::nullopt, 6, 10000, false, {}, {}, data(6, 9960),
         std::nullopt, 9960},
        {"an end marker of the target serial ends the search", std::vector<Item>{data(5, 300), end_marker(6, 7000)},
         std::nullopt, 6, 9000, true, {{1, 0, 7000, 7000, 5, 50}}, {}, end_marker(6, 7000), std::nullopt, 7000},
        {"an end marker of an older serial is dropped silently",
         std::vector<Item>{end_marker(5, 900), data(6, 1000)}, std::nullopt, 6, 1000, false, {}, {}, data(6, 1000),
         std::nullopt, 1000},
        {"audio only", std::nullopt, std::vector<Item>{data(5, 100), data(6, 2000)}, 6, 2000, true, {},
         {{1, B, 2000, 2000, 5, 50}}, std::nullopt, data(6, 2000), 2000},
        {"audio's position is the one reported when both search",
         std::vector<Item>{data(5, 40), data(6, 3000)},
         std::vector<Item>{start_marker(6), data(5, 20), data(6, 2980), data(6, 3003)}, 6, 2990, false,
         {{1, 0, 3000, 3000, 5, 50}}, {{2, B, 2980, 3003, 5, 50}}, data(6, 3000), data(6, 2980), 2980},
        {"exact audio", std::vector<Item>{data(6, 3000)}, std::vector<Item>{data(6, 2980), data(6, 3003)}, 6, 2990,
         true, {}, {{1, B, 3003, 3003, 6, 60}}, data(6, 3000), data(6, 3003), 3003},
    };
    for (const SynchCase &c : cases) {
        SCOPED_TRACE(c.name);
        CaptureLog log;
        FilledQueue<VideoFrame> video(&log, AVMEDIA_TYPE_VIDEO);
        FilledQueue<AudioPreTransformFrameWrapper> audio(&log, AVMEDIA_TYPE_AUDIO);
        SeekSynchronizer synchronizer(&log);
        NotifyRecorder recorder;
        synchronizer.add_notify_listener(&recorder);
        SeekSynchronizer::VideoReaders video_readers;
        // A row without video passes an empty list, and one without audio a null reader; the
        // unused queue must then show no discards.
        if (c.video) {
            video.fill(*c.video);
            video_readers.push_back(std::make_unique<VideoDecodeWrapperReaderProxy>(&log, video.reader()));
        }
        SeekSynchronizer::AudioReader audio_reader;
        if (c.audio) {
            audio.fill(*c.audio);
            audio_reader = std::make_unique<AudioRenderTransformWrapperReaderProxy>(audio.reader());
        }
        Finish finish;
        ASSERT_TRUE(synchronizer.start(std::move(video_readers), std::move(audio_reader), c.serial, c.position,
                                       c.exact, &finish));
        ASSERT_TRUE(finish.wait());
        // Once stopped, the tasks no longer read, so the heads checked below cannot change.
        EXPECT_TRUE(synchronizer.stop());
        EXPECT_EQ(finish.positions(), std::vector<long>{c.finish_position});
        EXPECT_NE(finish.thread(), std::this_thread::get_id()) << "told from a task";
        EXPECT_EQ(discards(recorder, NOTIFY_DECODE_CACHE_DECREASE, video.key()), c.video_discards);
        EXPECT_EQ(discards(recorder, NOTIFY_TRANSFORM_CACHE_DECREASE, audio.key()), c.audio_discards);
        // The total rules out notifications of any other code, such as one for a dropped marker.
        EXPECT_EQ(recorder.all().size(), c.video_discards.size() + c.audio_discards.size());
        if (c.video) {
            EXPECT_EQ(video.head(), c.video_head);
        }
        if (c.audio) {
            EXPECT_EQ(audio.head(), c.audio_head);
        }
    }
}

TEST(SeekSynchronizer, ASecondStartIsRefusedAndLeavesItsReadersWithTheCaller) {
    CaptureLog log;
    FilledQueue<VideoFrame> video(&log, AVMEDIA_TYPE_VIDEO);
    FilledQueue<AudioPreTransformFrameWrapper> audio(&log, AVMEDIA_TYPE_AUDIO);
    // With nothing but a stale frame queued, the first search cannot complete and is still running
    // when the second start comes.
    video.fill({data(5, 100)});
    SeekSynchronizer synchronizer(&log);
    Finish finish;
    SeekSynchronizer::VideoReaders first;
    first.push_back(std::make_unique<VideoDecodeWrapperReaderProxy>(&log, video.reader()));
    ASSERT_TRUE(synchronizer.start(std::move(first), nullptr, 6, 0, false, &finish));

    SeekSynchronizer::VideoReaders second;
    second.push_back(std::make_unique<VideoDecodeWrapperReaderProxy>(&log, video.reader()));
    auto second_audio = std::make_unique<AudioRenderTransformWrapperReaderProxy>(audio.reader());
    // std::move is a cast and takes nothing by itself. A refused start must leave both arguments
    // unmoved, which the next three checks show.
    EXPECT_FALSE(synchronizer.start(std::move(second), std::move(second_audio), 7, 0, false, &finish));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0], nullptr);
    EXPECT_NE(second_audio, nullptr);
    bool logged = false;
    for (auto &[level, line] : log.lines())
        logged = logged || line.find("video seek start end") != std::string::npos;
    EXPECT_TRUE(logged);

    // The serial-5 frame was dropped; a frame of serial 6 completes the first.
    video.fill({data(6, 200)});
    ASSERT_TRUE(finish.wait());
    // A single entry also shows that the refused start, which asked for serial 7, never reached
    // the listener.
    EXPECT_EQ(finish.positions(), std::vector<long>{200});
    EXPECT_TRUE(synchronizer.stop());
    // The first stop ended the run, so there is nothing left to stop and the answer is false.
    EXPECT_FALSE(synchronizer.stop());
}

TEST(SeekSynchronizer, StopEndsASearchThatFindsNothingWithoutTellingTheListener) {
    CaptureLog log;
    FilledQueue<VideoFrame> video(&log, AVMEDIA_TYPE_VIDEO);
    FilledQueue<AudioPreTransformFrameWrapper> audio(&log, AVMEDIA_TYPE_AUDIO);
    video.fill({data(5, 100)});
    audio.fill({data(5, 90)});
    SeekSynchronizer synchronizer(&log);
    NotifyRecorder recorder;
    synchronizer.add_notify_listener(&recorder);
    Finish finish;
    SeekSynchronizer::VideoReaders readers;
    readers.push_back(std::make_unique<VideoDecodeWrapperReaderProxy>(&log, video.reader()));
    ASSERT_TRUE(synchronizer.start(std::move(readers),
                                   std::make_unique<AudioRenderTransformWrapperReaderProxy>(audio.reader()), 6, 0,
                                   false, &finish));
    // Both stale frames gone: the tasks wait on empty queues.
    ASSERT_TRUE(recorder.wait_for_count(NOTIFY_DECODE_CACHE_DECREASE, 1, 5000));
    ASSERT_TRUE(recorder.wait_for_count(NOTIFY_TRANSFORM_CACHE_DECREASE, 1, 5000));
    EXPECT_TRUE(synchronizer.stop());
    EXPECT_TRUE(finish.positions().empty());
    // A frame that comes now is no one's business: it stays queued.
    video.fill({data(6, 300)});
    // The frame has the wanted serial, so a search still alive would have reported it.
    EXPECT_EQ(video.head(), data(6, 300));

    // Stopped, it starts again.
    SeekSynchronizer::VideoReaders again;
    // The reader belongs to the queue's helper, so a new proxy can be put around it for the second
    // run.
    again.push_back(std::make_unique<VideoDecodeWrapperReaderProxy>(&log, video.reader()));
    ASSERT_TRUE(synchronizer.start(std::move(again), nullptr, 6, 0, false, &finish));
    ASSERT_TRUE(finish.wait());
    // The frame left over from before the restart is found, and it is the sole report of the two
    // runs.
    EXPECT_EQ(finish.positions(), std::vector<long>{300});
}

TEST(SeekSynchronizer, WithoutReadersTheListenerIsToldAtOnceWithTheTarget) {
    CaptureLog log;
    SeekSynchronizer synchronizer(&log);
    Finish finish;
    ASSERT_TRUE(synchronizer.start({}, nullptr, 3, 12345, true, &finish));
    // There is no wait here: with nothing to search, start() calls the listener itself before it
    // returns, on the caller's thread.
    EXPECT_EQ(finish.positions(), std::vector<long>{12345});
    EXPECT_EQ(finish.thread(), std::this_thread::get_id());
    EXPECT_FALSE(synchronizer.start({}, nullptr, 4, 0, true, &finish)) << "still running until stopped";
    EXPECT_TRUE(synchronizer.stop());
    // stop() must not add a second report.
    EXPECT_EQ(finish.positions().size(), 1u);
}

TEST(SeekSynchronizer, SeveralVideoStreamsAreSearchedInTurn) {
    CaptureLog log;
    // Both queues carry equal keys, so their notifications cannot be told apart; the test counts
    // them together and checks the heads one by one.
    FilledQueue<VideoFrame> first(&log, AVMEDIA_TYPE_VIDEO);
    FilledQueue<VideoFrame> second(&log, AVMEDIA_TYPE_VIDEO);
    first.fill({data(5, 10), data(6, 500)});
    second.fill({data(5, 20), data(6, 520)});
    SeekSynchronizer synchronizer(&log);
    NotifyRecorder recorder;
    synchronizer.add_notify_listener(&recorder);
    Finish finish;
    SeekSynchronizer::VideoReaders readers;
    readers.push_back(std::make_unique<VideoDecodeWrapperReaderProxy>(&log, first.reader()));
    readers.push_back(std::make_unique<VideoDecodeWrapperReaderProxy>(&log, second.reader()));
    ASSERT_TRUE(synchronizer.start(std::move(readers), nullptr, 6, 0, false, &finish));
    ASSERT_TRUE(finish.wait());
    synchronizer.stop();
    // One stale frame from each queue, at 10 and 20 ms. A search that ended after the first stream
    // would give 1 and leave serial 5 at the second head.
    EXPECT_EQ(recorder.count(NOTIFY_DECODE_CACHE_DECREASE), 2);
    EXPECT_EQ(first.head(), data(6, 500));
    EXPECT_EQ(second.head(), data(6, 520));
}

}  // namespace
}  // namespace ZMedia::test
