// The product detector's decisions on levels fed as the stages report them,
// with a clock the test ticks; and the detector on a real input and decoder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <algorithm>
#include <list>

#include "capture_log.h"
#include "common/model/media_model.h"
#include "input_harness.h"
#include "module/stream/input_stream_composite.h"
#include "test_env.h"
#include "component/detector/cache_chain_product_detector.h"
#include "manual_detector_clock.h"
#include "notify_recorder.h"

namespace ZMedia::test {
namespace {

// Gives audio and video the same marks, so one pair of numbers describes a whole scenario.
BufferingSetting marks(int64_t low, int64_t high) {
    BufferingSetting setting;
    setting.video_low = low;
    setting.audio_low = low;
    setting.video_high = high;
    setting.audio_high = high;
    // Far away: the live checks stay silent unless a test sets them.
    setting.live_video_catch_up = 100000;
    setting.live_audio_catch_up = 100000;
    return setting;
}

// A detector on a manual clock, fed through a stand-in stage whose
// notifications take the same path as a module's.
class DetectorRig {
public:
    // The detector takes ownership of the clock, so the raw pointer is read before the move. It is
    // the only way left to tick, and it is good only while the detector lives.
    DetectorRig() {
        auto owned = std::make_unique<ManualDetectorClock>();
        clock = owned.get();
        detector = std::make_unique<CacheChainProductDetector>(&log, std::move(owned));
    }
    // Stops while the stage, the setting and a composite declared before the rig still exist.
    ~DetectorRig() { detector->stop(); }

    // May be called again on the same rig. Removing the recorder first keeps it from being
    // registered twice, and the final clear drops the state that subscribing itself reports, so
    // tests see only what happens after the start.
    void start(BufferingCheckStrategy strategy, InputStreamComposite *composite = nullptr) {
        detector->start(composite, nullptr, nullptr, &stage, nullptr, nullptr, &setting, nullptr, strategy);
        detector->remove_notify_listener(&recorder);
        detector->add_notify_listener(&recorder);
        recorder.clear();
    }

    // The 6 is the number of values that follow it. The count is the level left in the cache, not
    // a change to it, while the bytes are the amount added or taken.
    void stats(NotifyType code, AVMediaType type, int count, int64_t bytes = 0, int64_t start = 0,
               int64_t end = 0, int serial = 0) {
        stage.notify_listeners("", ZAUDIO_AND_VIDEO, 0, 0, 0, type, code, 6, count, bytes, start, end, serial, 0);
    }
    // The input's increase has one value more than the other statistics, the flag before the
    // serial, hence 7. The range start is passed as 0, so the start of a cached range can only
    // come from the end times of the packets.
    void packet(AVMediaType type, int count, int64_t bytes, int64_t end, int serial,
                JointWrapperFlag flag = WRAPPER_FLAG_DATA) {
        stage.notify_listeners("", ZAUDIO_AND_VIDEO, 0, 0, 0, type, NOTIFY_INPUT_CACHE_INCREASE, 7, count, bytes,
                               int64_t{0}, end, static_cast<int>(flag), serial, 0);
    }
    // Video is reported as decoded frames and audio as transformed frames. The input counts stay
    // untouched, so these two numbers alone set the levels for the buffering decisions.
    void levels(int video, int audio) {
        stats(NOTIFY_DECODE_CACHE_INCREASE, AVMEDIA_TYPE_VIDEO, video);
        stats(NOTIFY_TRANSFORM_CACHE_INCREASE, AVMEDIA_TYPE_AUDIO, audio);
    }
    void device_started(bool started) {
        stage.notify_listeners("", ZAUDIO_AND_VIDEO, 0, 0, 0, AVMEDIA_TYPE_UNKNOWN,
                               NOTIFY_AUDIO_DEVICE_START_RESULT, 1, started ? 1 : 0);
    }
    // A failed ASSERT leaves only this helper, and the calling test runs on.
    void tick(int count = 1) { ASSERT_TRUE(clock->tick(count)); }

    // The codes among `wanted` heard since the last call.
    std::vector<int> heard(std::vector<int> wanted) {
        // Keeps order and repeats, so a notification sent twice fails the comparison. The clear
        // also discards the codes that were not asked for, so a second call for other codes of the
        // same period finds nothing.
        std::vector<int> codes;
        for (const Notification &n : recorder.all())
            if (std::find(wanted.begin(), wanted.end(), n.code) != wanted.end())
                codes.push_back(n.code);
        recorder.clear();
        return codes;
    }
    // Clears everything as well, not just the code it returns.
    std::vector<Notification> take(int code) {
        std::vector<Notification> found = recorder.of(code);
        recorder.clear();
        return found;
    }

    CaptureLog log;
    // The detector gets the address of this member, so tests adjust the marks before starting it.
    // With these marks, 3 is above low but does not reach high.
    BufferingSetting setting = marks(1, 4);
    NotifyListenerCollection stage;
    NotifyRecorder recorder;
    ManualDetectorClock *clock = nullptr;
    // Declared last and so destroyed first, before the log, setting and stage whose addresses it
    // was given.
    std::unique_ptr<CacheChainProductDetector> detector;
};

// A composite opened (not started) on a local file of that URL type.
InputStreamComposite *open_composite(URLType type, BaseLog &log, std::unique_ptr<InputStreamComposite> &holder,
                                     std::unique_ptr<MediaModel> &model) {
    // The file has to hold exactly the streams of the type, as the detector's choice of which
    // levels to ignore is tested through it.
    const char *file = type == ZAUDIO ? "in_audio_only.m4a" : type == ZVIDEO ? "in_video_rotated.mp4" : "in_av.flv";
    auto *elements = new std::list<StreamElement *>;
    elements->push_back(make_element(fixture(file), type, "", "", 0, "main", &log).release());
    model = std::make_unique<MediaModel>(elements, nullptr, false, &log);
    // Both objects stay with the caller and the returned pointer is only borrowed. The composite
    // was opened on the raw model pointer, so callers declare the model first and it is destroyed
    // last.
    holder = std::make_unique<InputStreamComposite>(&log);
    EXPECT_TRUE(holder->open(model.get(), 50, 1, nullptr));
    EXPECT_EQ(holder->media_model_url_type(), type);
    return holder.get();
}

const std::vector<int> BUFFERING{NOTIFY_BUFFERING_START, NOTIFY_BUFFERING_END};

// One stretch of ticks with the levels, markers and device state fed before it.
struct Stretch {
    // The levels are fed once, before the ticks, and hold for the whole stretch.
    int video;
    int audio;
    int ticks;
    // What the whole stretch must report, in order; empty means silence.
    std::vector<int> heard;
    bool video_end = false;
    int device = -1;  // 12050 with this value first; -1 none
};

struct BufferingCase {
    std::string name;
    BufferingCheckStrategy strategy;
    URLType url_type;
    std::vector<Stretch> stretches;
};

TEST(ProductDetector, BufferingDecisions) {
    const int B0 = NOTIFY_BUFFERING_START, B1 = NOTIFY_BUFFERING_END;
    // A tick is 100 ms. The first low tick opens a period, so 2000 ms are reached on the 21st: 20
    // silent ticks, then the start. Fifteen low ticks, a break and fifteen more never get there.
    // Once a period is open, 3/3 and 4/3 are not enough and only 4/4 ends it, whereas 3/3 on the
    // very first tick ends buffering since no period was opened. In the last case video 4 alone
    // ends the period while the device is out; once it starts, audio 0 counts again and 21 ticks
    // bring the start.
    const BufferingCase cases[] = {
        {"on-demand data at the first tick ends buffering at once", VOD_SINGLE, ZAUDIO_AND_VIDEO,
         {{3, 3, 1, {B1}}, {3, 3, 30, {}}}},
        {"on-demand without audio keeps buffering", VOD_MULTIPLE, ZAUDIO_AND_VIDEO, {{3, 0, 40, {}}}},
        {"on-demand without video keeps buffering", VOD_MULTIPLE, ZAUDIO_AND_VIDEO, {{0, 3, 40, {}}}},
        {"on-demand low period ends only at the high marks", VOD_SINGLE, ZAUDIO_AND_VIDEO,
         {{0, 0, 5, {}}, {3, 3, 3, {}}, {4, 3, 3, {}}, {4, 4, 1, {B1}}}},
        {"live low for 2000 ms starts buffering once, the high marks end it", LIVE, ZAUDIO_AND_VIDEO,
         {{0, 0, 20, {}}, {0, 0, 1, {B0}}, {0, 0, 30, {}}, {4, 4, 1, {B1}}}},
        {"live low broken before 2000 ms starts nothing", LIVE, ZAUDIO_AND_VIDEO,
         {{0, 0, 15, {}}, {4, 4, 1, {}}, {0, 0, 15, {}}}},
        {"audio-only input ignores video", VOD_SINGLE, ZAUDIO, {{0, 2, 1, {B1}}}},
        {"audio-only input: a low period ends on audio alone", LIVE, ZAUDIO,
         {{0, 0, 21, {B0}}, {0, 4, 1, {B1}}}},
        {"video-only input ignores audio", VOD_SINGLE, ZVIDEO, {{2, 0, 1, {B1}}}},
        {"video-only input: a low period ends on video alone", LIVE, ZVIDEO,
         {{0, 0, 21, {B0}}, {4, 0, 1, {B1}}}},
        {"an end marker ends buffering with empty caches", VOD_SINGLE, ZAUDIO_AND_VIDEO,
         {{0, 0, 1, {B1}, true}}},
        {"an end marker ends a low period and prevents the next", LIVE, ZAUDIO_AND_VIDEO,
         {{0, 0, 10, {}}, {0, 0, 40, {}, true}}},
        {"a failed device start leaves audio out until it starts", VOD_SINGLE, ZAUDIO_AND_VIDEO,
         {{3, 0, 1, {B1}, false, 0}, {0, 0, 1, {}}, {4, 0, 25, {}}, {4, 0, 21, {B0}, false, 1}}},
    };
    for (const BufferingCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The detector goes first: it leaves the composite's listeners when stopped.
        std::unique_ptr<MediaModel> model;
        // Declared after the model, so it is destroyed before the model it was opened on.
        std::unique_ptr<InputStreamComposite> composite;
        DetectorRig rig;
        // Both media types are tested without a composite, which must count as URL type 0.
        rig.start(c.strategy,
                  c.url_type == ZAUDIO_AND_VIDEO ? nullptr : open_composite(c.url_type, rig.log, composite, model));
        // The detector carries its state from one stretch to the next. Device, marker and levels
        // are all fed before the first tick, so that tick already decides on them.
        for (const Stretch &s : c.stretches) {
            // With -1 nothing is posted, and the device state of an earlier stretch stays in
            // force.
            if (s.device >= 0)
                rig.device_started(s.device == 1);
            // The marker adds no packets and no bytes, so an end of buffering at empty caches can
            // come only from the flag.
            if (s.video_end)
                rig.packet(AVMEDIA_TYPE_VIDEO, 0, 0, 0, 1, WRAPPER_FLAG_END);
            rig.levels(s.video, s.audio);
            rig.tick(s.ticks);
            EXPECT_EQ(rig.heard(BUFFERING), s.heard) << "stretch of " << s.ticks << " ticks at " << s.video
                                                      << "/" << s.audio;
        }
    }
}

// The queues of one medium are added up before they are compared: two for video, three for audio.
struct LiveCase {
    int video_input, video_decoded;
    int audio_input, audio_decoded, audio_transformed;
    std::vector<int> heard;
};

TEST(ProductDetector, LiveSpeedHintsEveryThreeSeconds) {
    const int UP = NOTIFY_LIVE_SPEED_CATCH_UP, NORMAL = NOTIFY_LIVE_SPEED_NORMAL;
    // The limits themselves trigger nothing, as 18 and 22 show. In the first row audio is 10,
    // below 15, yet only the catch-up is heard, so it wins over the return to normal. Audio 14
    // lies above limit a (12) and below limit b (15), so the second row is decided by b.
    const LiveCase cases[] = {
        {9, 10, 4, 3, 3, {UP}},       // video 19 above 18
        {5, 5, 4, 4, 6, {NORMAL}},    // audio 14 below 15
        {5, 5, 6, 5, 5, {}},          // audio 16 between the limits
        {9, 9, 8, 7, 7, {}},          // video 18 and audio 22 at the limits
        {0, 0, 10, 10, 3, {UP}},      // audio 23 above 22
    };
    for (const LiveCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "video " << c.video_input + c.video_decoded << " audio "
                                        << c.audio_input + c.audio_decoded + c.audio_transformed);
        DetectorRig rig;
        rig.setting.live_video_catch_up = 18;
        rig.setting.live_audio_normal_a = 12;
        rig.setting.live_audio_catch_up = 22;
        rig.setting.live_audio_normal_b = 15;
        rig.start(LIVE);
        rig.packet(AVMEDIA_TYPE_VIDEO, c.video_input, 100, 1000, 1);
        rig.packet(AVMEDIA_TYPE_AUDIO, c.audio_input, 100, 1000, 1);
        rig.stats(NOTIFY_DECODE_CACHE_INCREASE, AVMEDIA_TYPE_VIDEO, c.video_decoded);
        rig.stats(NOTIFY_DECODE_CACHE_INCREASE, AVMEDIA_TYPE_AUDIO, c.audio_decoded);
        rig.stats(NOTIFY_TRANSFORM_CACHE_INCREASE, AVMEDIA_TYPE_AUDIO, c.audio_transformed);
        const std::vector<int> speed{UP, NORMAL};
        // The window opens at the first tick and is checked once more than 3000 ms passed.
        rig.tick(31);
        EXPECT_EQ(rig.heard(speed), std::vector<int>{});
        // The window opened on tick 1, so tick 31 is exactly 3000 ms later and still silent; tick
        // 32 is the first past it.
        rig.tick();
        EXPECT_EQ(rig.heard(speed), c.heard);
        // The next window opens on the tick after the hint, not on the hint's own tick: ticks 33
        // to 63 are silent and 64 hints again. A window opened on tick 32 would already hint on
        // 63.
        rig.tick(31);
        EXPECT_EQ(rig.heard(speed), std::vector<int>{});
        rig.tick();
        EXPECT_EQ(rig.heard(speed), c.heard);
    }
}

TEST(ProductDetector, OnDemandStartsMakeNoSpeedHints) {
    DetectorRig rig;
    // Any video at all would be above this limit, so only the on-demand strategy can keep the
    // hints away. The 40 ticks cover the 32 a live start needs.
    rig.setting.live_video_catch_up = 0;
    rig.start(VOD_SINGLE);
    rig.levels(30, 30);
    rig.tick(40);
    EXPECT_EQ(rig.heard({NOTIFY_LIVE_SPEED_CATCH_UP, NOTIFY_LIVE_SPEED_NORMAL}), std::vector<int>{});
}

// The one-second reports of the second that just ended.
struct Second {
    // The -1 tells a report that never came from one whose value is 0.
    int64_t bytes = -1;      // 80000
    int64_t cached_end = -1;
    int64_t bitrate = -1;    // 80002; -1 when none is expected
    int64_t fps = -1;        // 80001
};

// Gives one set of reports only if the ticks since the start add up to whole seconds when it is
// called. Otherwise the report falls partway through and covers ticks from before the call.
Second one_second(DetectorRig &rig) {
    rig.recorder.clear();
    rig.tick(CacheChainProductDetector::TICKS_PER_REPORT);
    Second s;
    std::vector<Notification> all = rig.recorder.all();
    std::vector<int> order;
    for (const Notification &n : all) {
        if (n.code == NOTIFY_DOWNLOAD) {
            // The kind is checked too, because the byte and bitrate reports carry 64-bit values
            // and the frame rate a plain int.
            EXPECT_EQ(n.kinds[0], NotifyValue::KIND_INT64);
            s.bytes = n.number(0);
            s.cached_end = n.number(1);
        } else if (n.code == NOTIFY_BITRATE) {
            EXPECT_EQ(n.kinds[0], NotifyValue::KIND_INT64);
            s.bitrate = n.number(0);
        } else if (n.code == NOTIFY_FPS) {
            EXPECT_EQ(n.kinds[0], NotifyValue::KIND_INT);
            s.fps = n.number(0);
        } else {
            // Buffering changes may fall into the same second and must not enter the order checked
            // below.
            continue;
        }
        order.push_back(n.code);
        EXPECT_EQ(n.url_type, ZVIDEO);
        EXPECT_EQ(n.media_type, AVMEDIA_TYPE_UNKNOWN);
    }
    // Without a bitrate the sequence of three cannot match, so it is checked only when one was
    // reported; 0 counts as reported.
    if (s.bitrate >= 0) {
        EXPECT_EQ(order, (std::vector<int>{NOTIFY_DOWNLOAD, NOTIFY_BITRATE, NOTIFY_FPS}));
    }
    rig.recorder.clear();
    return s;
}

TEST(ProductDetector, CachedRangeFollowsTheSerialAndGivesTheBitrate) {
    DetectorRig rig;
    rig.start(VOD_SINGLE);
    // Serial 5: 2000 bytes over 1000..2000 ms.
    rig.packet(AVMEDIA_TYPE_VIDEO, 1, 1000, 1000, 5);
    rig.packet(AVMEDIA_TYPE_VIDEO, 2, 1000, 2000, 5);
    Second s = one_second(rig);
    EXPECT_EQ(s.bytes, 2000);
    EXPECT_EQ(s.cached_end, 0) << "no audio input: the missing end is the smaller";
    // Bytes times 8000 over milliseconds gives bits a second: 2000 bytes held over 1000 ms make
    // 16000.
    EXPECT_EQ(s.bitrate, 2000 * 8000 / 1000);
    EXPECT_EQ(s.fps, 0);

    // A seek: the range restarts at the new serial's first packet.
    rig.packet(AVMEDIA_TYPE_VIDEO, 3, 500, 10000, 6);
    s = one_second(rig);
    EXPECT_EQ(s.bytes, 500);
    EXPECT_EQ(s.bitrate, 0) << "a range of no length";
    rig.packet(AVMEDIA_TYPE_VIDEO, 4, 500, 11000, 6);
    rig.packet(AVMEDIA_TYPE_AUDIO, 1, 250, 10500, 6);
    rig.packet(AVMEDIA_TYPE_AUDIO, 2, 250, 11500, 6);
    s = one_second(rig);
    EXPECT_EQ(s.bytes, 1000);
    // The smaller of the two ends, video 11000 and audio 11500.
    EXPECT_EQ(s.cached_end, 11000);
    // The new serial restarts the range but not the bytes held: 1000 + 1000 + 500 + 500 = 3000 for
    // video over 10000..11000. Audio adds 500 over 10500..11500, so the sum is 24000 + 4000.
    EXPECT_EQ(s.bitrate, 3000 * 8000 / 1000 + 500 * 8000 / 1000);

    // A decrease of the old serial leaves the start; one of the new serial moves it.
    rig.stats(NOTIFY_INPUT_CACHE_DECREASE, AVMEDIA_TYPE_VIDEO, 3, 1000, 1500, 11000, 5);
    s = one_second(rig);
    EXPECT_EQ(s.bytes, 0);
    // The 1000 bytes leave the held total whatever their serial, 3000 down to 2000. Taking over
    // the old serial's 1500 as the start would stretch the range to 9500 ms.
    EXPECT_EQ(s.bitrate, 2000 * 8000 / 1000 + 500 * 8000 / 1000);
    rig.stats(NOTIFY_INPUT_CACHE_DECREASE, AVMEDIA_TYPE_VIDEO, 2, 1000, 10500, 11000, 6);
    s = one_second(rig);
    // Half the bytes over half the range, 10500..11000, still give 16000 for video. With the start
    // left at 10000 it would be 8000.
    EXPECT_EQ(s.bitrate, 1000 * 8000 / 500 + 500 * 8000 / 1000);

    // An empty queue clears the range; more taken than held: no bitrate.
    rig.stats(NOTIFY_INPUT_CACHE_DECREASE, AVMEDIA_TYPE_VIDEO, 0, 1500, 0, 0, 6);
    s = one_second(rig);
    EXPECT_EQ(s.cached_end, 0);
    // 1000 bytes were held and 1500 are taken, which leaves -500.
    EXPECT_EQ(s.bitrate, -1);
    EXPECT_EQ(s.fps, 0);
}

TEST(ProductDetector, FrameRateCountsVideoFramesTakenInTheSecond) {
    DetectorRig rig;
    rig.start(VOD_SINGLE);
    // Each notification counts as one frame; the 3 is what remains in the queue and plays no part
    // in the rate.
    for (int i = 0; i < 25; ++i)
        rig.stats(NOTIFY_DECODE_CACHE_DECREASE, AVMEDIA_TYPE_VIDEO, 3);
    // Audio frames taken by the pre-transformer are no video frames.
    rig.stats(NOTIFY_DECODE_CACHE_DECREASE, AVMEDIA_TYPE_AUDIO, 3);
    EXPECT_EQ(one_second(rig).fps, 25);
    // The count begins again after each report.
    EXPECT_EQ(one_second(rig).fps, 0);
}

TEST(ProductDetector, FramesTakenInTheSecondKeepTheCachesFromCountingAsLow) {
    DetectorRig rig;
    rig.start(VOD_SINGLE);
    // Opens a low period, so from here only the high marks of 4 can end it.
    rig.levels(0, 0);
    rig.tick();
    EXPECT_EQ(rig.heard(BUFFERING), std::vector<int>{});
    // The render took frames as fast as they came: the queues look empty.
    for (int i = 0; i < 4; ++i) {
        // The queue stays at 0, so the four frames taken are what reaches the high mark.
        rig.stats(NOTIFY_DECODE_CACHE_DECREASE, AVMEDIA_TYPE_VIDEO, 0);
        rig.stats(NOTIFY_TRANSFORM_CACHE_DECREASE, AVMEDIA_TYPE_AUDIO, 0);
    }
    rig.tick();
    EXPECT_EQ(rig.heard(BUFFERING), std::vector<int>{NOTIFY_BUFFERING_END});
}

TEST(ProductDetector, SubscribingHearsTheCurrentStateAlone) {
    DetectorRig rig;
    rig.start(VOD_MULTIPLE);
    NotifyRecorder late;
    rig.detector->add_notify_listener(&late);
    // An on-demand start begins in buffering, so that is the state a new listener is told.
    ASSERT_EQ(late.count(NOTIFY_BUFFERING_START), 1);
    EXPECT_EQ(late.of(NOTIFY_BUFFERING_START)[0].number(0), VOD_MULTIPLE);
    EXPECT_EQ(late.of(NOTIFY_BUFFERING_START)[0].url_type, ZVIDEO);
    EXPECT_TRUE(rig.recorder.all().empty()) << "the others hear nothing";
    rig.levels(3, 3);
    rig.tick();
    NotifyRecorder later;
    rig.detector->add_notify_listener(&later);
    EXPECT_EQ(later.count(NOTIFY_BUFFERING_END), 1);
    EXPECT_EQ(later.count(NOTIFY_BUFFERING_START), 0);
    // Heard once, from the tick: the later subscription must not repeat the state to listeners
    // already there.
    EXPECT_EQ(late.count(NOTIFY_BUFFERING_END), 1);
    // Both recorders are destroyed before the rig, so the detector must let go of them first.
    rig.detector->remove_notify_listener(&late);
    rig.detector->remove_notify_listener(&later);
}

TEST(ProductDetector, StopForgetsTheStagesAndStartResets) {
    DetectorRig rig;
    rig.start(VOD_SINGLE);
    rig.packet(AVMEDIA_TYPE_VIDEO, 1, 700, 1000, 5);
    rig.levels(3, 3);
    rig.detector->stop();
    // A second stop has to be harmless, since the rig's destructor also stops a detector that a
    // test has stopped.
    rig.detector->stop();
    rig.recorder.clear();
    // Stopped: the stage's reports reach it no more.
    rig.packet(AVMEDIA_TYPE_VIDEO, 2, 900, 2000, 5);
    NotifyRecorder fresh;
    rig.detector->add_notify_listener(&fresh);
    EXPECT_EQ(fresh.count(NOTIFY_BUFFERING_END), 1) << "a stopped detector is not buffering";
    rig.detector->remove_notify_listener(&fresh);

    rig.start(LIVE);
    rig.packet(AVMEDIA_TYPE_VIDEO, 1, 100, 3000, 6);
    Second s = one_second(rig);
    // Neither the 700 bytes counted before the stop nor the 900 sent while stopped may be added.
    EXPECT_EQ(s.bytes, 100) << "counts from before the stop are gone";
    // A single packet makes a range that starts and ends at 3000.
    EXPECT_EQ(s.bitrate, 0);
    // The levels went back to 0 too: a live start sees low caches.
    rig.tick(11);
    // The report took 10 ticks and these 11 make 21, the first tick on which a live start has been
    // low for 2000 ms. Levels kept at 3/3 would have left it silent.
    EXPECT_EQ(rig.heard(BUFFERING), std::vector<int>{NOTIFY_BUFFERING_START});
}

TEST(ProductDetector, AttachingTheStagesKeepsTheInputCounts) {
    CaptureLog log;
    std::unique_ptr<MediaModel> model;
    std::unique_ptr<InputStreamComposite> composite;
    open_composite(ZAUDIO_AND_VIDEO, log, composite, model);
    DetectorRig rig;
    // A media item's detector: the input alone, with the item's marks.
    rig.detector->start(composite.get(), nullptr, nullptr, nullptr, nullptr, nullptr, &rig.setting, nullptr,
                        VOD_SINGLE);
    // These 1200 bytes arrive before the attach and must still be in the first report.
    composite->notify_listeners("", ZAUDIO_AND_VIDEO, 0, 0, 0, AVMEDIA_TYPE_VIDEO, NOTIFY_INPUT_CACHE_INCREASE, 7, 4,
                           int64_t{1200}, int64_t{0}, int64_t{2000}, 1, 1, 0);
    rig.tick(3);
    rig.detector->add_notify_listener(&rig.recorder);
    EXPECT_EQ(rig.heard(BUFFERING), std::vector<int>{NOTIFY_BUFFERING_START}) << "no decoded levels yet";
    // The player's marks: 3 ends the low period (by the item's, 4 would).
    BufferingSetting player_setting = marks(1, 3);
    // Takes the detector off the input, so hearing the next packet proves that attaching
    // subscribes to it again.
    composite->remove_all_notify_listeners();
    rig.detector->attach_modules_except_input(nullptr, nullptr, &rig.stage, nullptr, nullptr, &player_setting);
    composite->notify_listeners("", ZAUDIO_AND_VIDEO, 0, 0, 0, AVMEDIA_TYPE_VIDEO, NOTIFY_INPUT_CACHE_INCREASE, 7, 5,
                                int64_t{300}, int64_t{0}, int64_t{2100}, 1, 1, 0);
    rig.levels(3, 3);
    rig.tick(6);
    EXPECT_EQ(rig.heard(BUFFERING), std::vector<int>{NOTIFY_BUFFERING_END});
    // The tenth tick since the start, 3 + 6 + 1: attaching does not restart the second being
    // counted.
    rig.tick();
    std::vector<Notification> download = rig.take(NOTIFY_DOWNLOAD);
    ASSERT_EQ(download.size(), 1u);
    // 1200 + 300. A lost input subscription would give 1200, a doubled one 1800.
    EXPECT_EQ(download[0].number(0), 1500) << "bytes counted before the attach, and heard once after it";
    EXPECT_EQ(download[0].number(1), 0);
    // The player's setting is a local destroyed before the rig, so the detector is stopped while
    // its marks still exist.
    rig.detector->stop();
    rig.detector->remove_notify_listener(&rig.recorder);
}

}  // namespace
}  // namespace ZMedia::test
