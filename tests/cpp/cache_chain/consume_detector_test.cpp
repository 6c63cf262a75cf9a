// The consume detector between the renders' progress and its listeners.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

#include "capture_log.h"
#include "component/detector/cache_chain_consume_detector.h"
#include "harmony/module/render/audio/harmony_audio_render_device_factory.h"
#include "module/clock/sync_clock_manager.h"
#include "module/render/audio/audio_render.h"

namespace ZMedia::test {
namespace {

// Keeps the pairs in arrival order, so one comparison shows a lost, repeated or reordered call.
struct Progress : ICacheChainConsumeListener {
    std::vector<std::pair<long, long>> calls;
    void on_consume_progress_changed(long video, long audio) override { calls.emplace_back(video, audio); }
};

// Stands in for both renders without playing anything: the helpers post progress straight into the
// collections the detector listens to. The log comes first because the clocks and the audio render
// take its address, and members are destroyed in reverse order.
struct Renders {
    CaptureLog log;
    SyncClockManager clocks{&log};
    AudioRender audio{&log, &clocks, new HarmonyAudioRenderDeviceFactory()};
    NotifyListenerCollection canvas;
    void video_at(int64_t ms) {
        canvas.notify_listeners("", ZVIDEO, 0, 0, 0, AVMEDIA_TYPE_VIDEO, NOTIFY_VIDEO_RENDER_PROGRESS, 1, ms);
    }
    void audio_at(int64_t ms) {
        audio.notify_listeners("", ZAUDIO, 0, 1, 1, AVMEDIA_TYPE_AUDIO, NOTIFY_AUDIO_RENDER_PROGRESS, 1, ms);
    }
};

TEST(ConsumeDetector, EachProgressReachesEveryListenerOnceWithBothPositions) {
    Renders renders;
    CacheChainConsumeDetector detector(&renders.log);
    detector.start(&renders.canvas, &renders.audio);
    Progress first, second;
    EXPECT_TRUE(detector.add_cache_chain_consume_listener(&first));
    EXPECT_FALSE(detector.add_cache_chain_consume_listener(&first));
    EXPECT_TRUE(detector.add_cache_chain_consume_listener(&second));
    renders.video_at(400);
    renders.audio_at(380);
    // A notification other than progress must not produce a call, so the expected list has three
    // pairs for the four notifications.
    renders.audio.notify_listeners("", ZAUDIO, 0, 1, 1, AVMEDIA_TYPE_AUDIO, NOTIFY_AUDIO_RENDER_START, 0);
    renders.video_at(440);
    // Each call carries the latest position of both sides: video 400 comes while audio is still 0,
    // audio 380 repeats video 400, and video 440 repeats audio 380.
    const std::vector<std::pair<long, long>> expected{{400, 0}, {400, 380}, {440, 380}};
    EXPECT_EQ(first.calls, expected);
    EXPECT_EQ(second.calls, expected);

    EXPECT_TRUE(detector.remove_cache_chain_consume_listener(&second));
    EXPECT_FALSE(detector.remove_cache_chain_consume_listener(&second));
    detector.stop();
    renders.video_at(500);
    EXPECT_EQ(first.calls.size(), 3u) << "stopped: the renders are no longer heard";
    // The first listener is not added again, so its registration has to survive the stop. Neither
    // the 440 heard earlier nor the 500 posted while stopped may show up as the video position.
    detector.start(&renders.canvas, &renders.audio);
    renders.audio_at(520);
    EXPECT_EQ(first.calls.back(), (std::pair<long, long>{0, 520})) << "a start begins at 0";
    EXPECT_EQ(second.calls.size(), 3u);
}

// Holds the first call until released.
struct Blocking : ICacheChainConsumeListener {
    // Guards both flags, which the test thread and the notifying thread share.
    std::mutex mutex;
    std::condition_variable cv;
    bool entered = false;
    bool released = false;
    void on_consume_progress_changed(long, long) override {
        std::unique_lock<std::mutex> lock(mutex);
        entered = true;
        cv.notify_all();
        // Waiting gives up the mutex, so the test can lock it to read one flag and set the other
        // while this call is still in flight.
        cv.wait(lock, [this] { return released; });
    }
};

TEST(ConsumeDetector, RemovingAListenerWaitsForItsCallInFlight) {
    Renders renders;
    CacheChainConsumeDetector detector(&renders.log);
    detector.start(&renders.canvas, &renders.audio);
    Blocking listener;
    detector.add_cache_chain_consume_listener(&listener);
    auto progress = std::async(std::launch::async, [&] { renders.audio_at(100); });
    {
        std::unique_lock<std::mutex> lock(listener.mutex);
        // The removal may only begin once the callback is running. Started earlier, it could find
        // no call to wait for and return at once.
        ASSERT_TRUE(listener.cv.wait_for(lock, std::chrono::seconds(10), [&] { return listener.entered; }));
    }
    auto removal = std::async(std::launch::async, [&] { return detector.remove_cache_chain_consume_listener(&listener); });
    // A timeout is the wanted result here: the removal must still be blocked after 100 ms.
    EXPECT_EQ(removal.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
        << "the removal returned while the listener still ran";
    {
        std::lock_guard<std::mutex> lock(listener.mutex);
        listener.released = true;
    }
    listener.cv.notify_all();
    EXPECT_TRUE(removal.get());
    // Joins the notifying thread before the listener and the renders it uses go out of scope.
    progress.get();
}

}  // namespace
}  // namespace ZMedia::test
