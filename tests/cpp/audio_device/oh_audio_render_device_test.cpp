// The OS audio device over the renderer stand-in: how the fill splits blocks
// across callbacks, silence, latency, volume and mute, and every failure path.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <ohaudio/ohaudio_standin.h>

#include "capture_log.h"
#include "common/notify/notify_listener_collection.h"
#include "harmony/module/render/audio/harmony_audio_render_device_factory.h"
#include "harmony/module/render/audio/oh_audio_render_device.h"
#include "module/pretransformer/audio_pre_transform_frame_wrapper.h"
#include "module/render/audio/i_audio_fill_buffer_listener.h"

using namespace ZMedia;
namespace sa = ZMedia::standin::ohaudio;
using namespace std::chrono_literals;

namespace {

// Hands out prepared blocks in order; the device is tested alone here.
class BlockSource : public IAudioFillBufferListener {
public:
    explicit BlockSource(BaseLog *log) : log_(log) {}

    // A stereo S16 block whose bytes count up from `first`.
    void add_block(int bytes, int rate = 51200, uint8_t first = 1) {
        auto b = std::make_unique<AudioPreTransformFrameWrapper>(log_);
        // A stereo S16 frame takes 4 bytes, so 3000 bytes make 750 frames.
        b->reformat(2, AV_CH_LAYOUT_STEREO, bytes / 4, AV_SAMPLE_FMT_S16, rate);
        for (int i = 0; i < b->size(); i++) {
            // The count wraps at 256: with `first` 50, byte 1096 holds 1146 - 1024 = 122. The
            // tests cast their expected values the same way.
            b->data()[i] = static_cast<uint8_t>(first + i);
        }
        b->set_time(0, 0, 0, 1, 25, WRAPPER_FLAG_DATA, 0, 0, 0, nullptr);
        std::lock_guard<std::mutex> lock(mutex_);
        // Two containers, two jobs: pending_ is the play order and loses a block once it is handed
        // out, while owned_ keeps it alive until the source dies, since the device may go on
        // reading it over several callbacks.
        pending_.push_back(b.get());
        owned_.push_back(std::move(b));
    }
    void add_end_marker() {
        auto b = std::make_unique<AudioPreTransformFrameWrapper>(log_);
        b->set_time(0, -1, 0, 1, 0, WRAPPER_FLAG_END, 0, 0, 0, nullptr);
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back(b.get());
        owned_.push_back(std::move(b));
    }
    // Parks or releases the fill callback. The flag changes under the mutex the waiter checks it
    // with, so the wake-up can't be lost between its check and its sleep.
    void hold(bool on) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            hold_ = on;
        }
        cv_.notify_all();
    }

    bool on_begin_fill_audio_buffer() override {
        begins++;
        return true;
    }
    // Runs on the thread that fills the device. It announces itself, waits while the source is
    // held, then gives the oldest block, or null when none is left.
    AudioPreTransformFrameWrapper *on_process_fill_audio_buffer(bool non_blocking) override {
        EXPECT_FALSE(non_blocking);
        std::unique_lock<std::mutex> lock(mutex_);
        in_process = true;
        cv_.notify_all();
        // The wait gives up the mutex, so a test can still call hold(false) while the callback is
        // parked here.
        cv_.wait(lock, [this] { return !hold_; });
        in_process = false;
        if (pending_.empty()) {
            return nullptr;
        }
        AudioPreTransformFrameWrapper *b = pending_.front();
        pending_.pop_front();
        return b;
    }
    bool on_end_fill_audio_buffer() override {
        ends++;
        return true;
    }
    // Works only after hold(true): an unheld fill sets and clears in_process under one lock, so
    // nobody sees it. The timeout turns a callback that never comes into a failed assertion
    // instead of a hang.
    bool wait_in_process() {
        std::unique_lock<std::mutex> lock(mutex_);
        return cv_.wait_for(lock, 2s, [this] { return in_process; });
    }

    std::atomic<int> begins{0};
    std::atomic<int> ends{0};

private:
    BaseLog *log_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool hold_ = false;
    bool in_process = false;
    std::deque<AudioPreTransformFrameWrapper *> pending_;
    std::vector<std::unique_ptr<AudioPreTransformFrameWrapper>> owned_;
};

// Checks that device notifications carry the neutral stream values, as they belong to no stream,
// and keeps the rest. The mutex is needed because a notification can arrive on a thread other than
// the test's.
struct Recorder : INotifyListener {
    std::mutex mutex;
    std::vector<std::vector<int>> events;  // code, then int values
    void on_notify(const std::string &user_type, URLType url_type, int quality, int stream_id, int stream_index,
                   AVMediaType media_type, NotifyType code, int argc, const NotifyArgs &args) override {
        EXPECT_EQ(user_type, "");
        EXPECT_EQ(url_type, ZURLTYPE_INVALID);
        EXPECT_EQ(quality, -1);
        EXPECT_EQ(stream_id, -1);
        EXPECT_EQ(stream_index, -1);
        EXPECT_EQ(media_type, AVMEDIA_TYPE_UNKNOWN);
        std::vector<int> e{code};
        for (int i = 0; i < argc; i++) {
            e.push_back(args.get_int(i));
        }
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(e);
    }
};

class OHAudioRenderDeviceTest : public ::testing::Test {
protected:
    // Manual pumping is set before any start, so that a test decides when each callback runs.
    void SetUp() override {
        sa::reset();
        manual(true);
        notify_.add_notify_listener(&recorder_);
    }
    void TearDown() override {
        // A fill still parked in the source would keep the device from stopping, so the hold is
        // lifted before the device is destroyed. The counts are read only after that, to catch a
        // builder or renderer the device left behind.
        source_.hold(false);
        device_.reset();
        notify_.remove_notify_listener(&recorder_);
        EXPECT_EQ(sa::live_builders(), 0);
        EXPECT_EQ(sa::live_renderers(), 0);
        sa::reset();
    }
    void manual(bool on) {
        // Changes a copy of the current settings, so the other fields keep their values.
        sa::Settings s = sa::settings();
        s.manual_pump = on;
        s.capture_to_memory = true;
        sa::configure(s);
    }
    // 51200 Hz stereo S16: each 20 ms callback asks for 4096 bytes.
    bool start(int rate = 51200, AVSampleFormat format = AV_SAMPLE_FMT_S16) {
        device_->reset_format(rate, format, 2, AV_CH_LAYOUT_STEREO);
        return device_->start(false);
    }
    // The bytes of the newest renderer. They pile up over its callbacks, so the second callback's
    // output begins at index 4096.
    std::vector<uint8_t> played() {
        auto caps = sa::captures();
        return caps.empty() ? std::vector<uint8_t>() : caps.back().bytes;
    }
    bool logged(const std::string &text) {
        for (auto &line : log_.lines()) {
            if (line.second.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    test::CaptureLog log_;
    BlockSource source_{&log_};
    NotifyListenerCollection notify_;
    Recorder recorder_;
    // Declared last, hence destroyed first: the device holds pointers to the source, the log and
    // the notifier above.
    std::unique_ptr<IAudioRenderDevice> device_{
        HarmonyAudioRenderDeviceFactory().create_audio_device(&source_, &log_, &notify_)};
};

}  // namespace

TEST_F(OHAudioRenderDeviceTest, BlockSplitAcrossCallbacksContinuesAtItsOffset) {
    source_.add_block(3000, 51200, 1);
    source_.add_block(3000, 51200, 50);
    source_.add_block(3000, 51200, 100);
    ASSERT_TRUE(start());
    ASSERT_TRUE(sa::pump(sa::last_renderer()));
    std::vector<uint8_t> out = played();
    ASSERT_EQ(out.size(), 4096u);
    for (int i = 0; i < 3000; i++) {
        ASSERT_EQ(out[i], static_cast<uint8_t>(1 + i)) << i;
    }
    // The first callback takes all 3000 bytes of block one and 4096 - 3000 = 1096 of block two.
    for (int i = 0; i < 1096; i++) {
        ASSERT_EQ(out[3000 + i], static_cast<uint8_t>(50 + i)) << i;
    }
    // Two blocks were asked for, but only the first is used up and handed back; the second stays
    // with the device for the next callback.
    EXPECT_EQ(source_.begins.load(), 2);
    EXPECT_EQ(source_.ends.load(), 1);
    ASSERT_TRUE(sa::pump(sa::last_renderer()));
    out = played();
    ASSERT_EQ(out.size(), 8192u);
    EXPECT_EQ(out[4096], static_cast<uint8_t>(50 + 1096)) << "the second block resumes at offset 1096";
    // Block two had 3000 - 1096 = 1904 bytes left, so block three starts there and fills the
    // remaining 2192.
    EXPECT_EQ(out[4096 + 1904], 100) << "then the third block";
    EXPECT_EQ(source_.ends.load(), 2);
}

TEST_F(OHAudioRenderDeviceTest, EndMarkerAndMissingBlocksGiveSilence) {
    source_.add_block(1000, 51200, 7);
    source_.add_end_marker();
    ASSERT_TRUE(start());
    ASSERT_TRUE(sa::pump(sa::last_renderer()));
    std::vector<uint8_t> out = played();
    ASSERT_EQ(out.size(), 4096u);
    // 1006 wraps to 238, which can't be mistaken for the silence that follows.
    EXPECT_EQ(out[999], static_cast<uint8_t>(7 + 999));
    for (size_t i = 1000; i < out.size(); i++) {
        ASSERT_EQ(out[i], 0) << i;
    }
    EXPECT_EQ(source_.ends.load(), 1) << "the end marker is not handed back";
    // The marker ends one callback, not the playback: a single further request in the next one
    // shows that the device neither gives up nor keeps asking an empty source.
    int begins = source_.begins.load();
    ASSERT_TRUE(sa::pump(sa::last_renderer()));
    EXPECT_EQ(source_.begins.load(), begins + 1) << "the next callback asks again";
    out = played();
    for (size_t i = 4096; i < out.size(); i++) {
        ASSERT_EQ(out[i], 0) << "no block: silence";
    }
}

TEST_F(OHAudioRenderDeviceTest, LatencyIsWhatWasHandedOverButNotHeardAndNeverNegative) {
    EXPECT_EQ(device_->get_latency_millisecond(), 0) << "no renderer";
    ASSERT_TRUE(start());
    // Silence moves the device clock but adds nothing to what was handed over, so the plain
    // difference would fall below zero here.
    for (int i = 0; i < 5; i++) {
        ASSERT_TRUE(sa::pump(sa::last_renderer()));
        EXPECT_EQ(device_->get_latency_millisecond(), 0) << "nothing played, the device clock runs on";
    }
    // Blocks of exactly one period: 20 ms each.
    for (int i = 0; i < 10; i++) {
        source_.add_block(4096);
    }
    for (int i = 0; i < 10; i++) {
        ASSERT_TRUE(sa::pump(sa::last_renderer()));
    }
    // 200 ms handed over; the stand-in has heard 13 of its 15 periods (260 ms).
    EXPECT_EQ(device_->get_latency_millisecond(), 0);
    // Starts both sums over. Without it they would reach 280 ms handed over against 340 ms heard,
    // and the latency would still read 0.
    ASSERT_TRUE(device_->flush());
    for (int i = 0; i < 10; i++) {
        source_.add_block(4096);
    }
    for (int i = 0; i < 4; i++) {
        ASSERT_TRUE(sa::pump(sa::last_renderer()));
    }
    // Four blocks are 80 ms, of which two periods, 40 ms, have been heard.
    EXPECT_EQ(device_->get_latency_millisecond(), 40) << "two periods in the device buffer";
}

TEST_F(OHAudioRenderDeviceTest, EveryBuilderFailureFailsTheStartAndLeavesNothingBehind) {
    // Each builder step with the log text its failure must leave. The 3 in the texts is the value
    // of AUDIOSTREAM_ERROR_SYSTEM, injected below.
    const std::pair<sa::BuilderStep, const char *> steps[] = {
        {sa::BuilderStep::CREATE, "OH_AudioStreamBuilder_Create failed result = 3"},
        {sa::BuilderStep::SET_SAMPLING_RATE, "SetSamplingRate failed result = 3"},
        {sa::BuilderStep::SET_CHANNEL_COUNT, "SetChannelCount failed result = 3"},
        {sa::BuilderStep::SET_SAMPLE_FORMAT, "SetSampleFormat failed result = 3"},
        {sa::BuilderStep::SET_ENCODING_TYPE, "SetEncodingType failed result = 3"},
        {sa::BuilderStep::SET_RENDERER_INFO, "SetRendererInfo failed result = 3"},
        {sa::BuilderStep::SET_RENDERER_INTERRUPT_MODE, "SetRendererInterruptMode failed result = 3"},
        {sa::BuilderStep::SET_RENDERER_CALLBACK, "SetRendererCallback failed result = 3"},
        {sa::BuilderStep::GENERATE_RENDERER, "GenerateRenderer failed result = 3"},
    };
    for (auto &[step, message] : steps) {
        SCOPED_TRACE(message);
        // Clears the failure injected in the round before, or the working start below would fail
        // too. The device holds no renderer by then, so the reset takes none away from it.
        sa::reset();
        manual(true);
        ASSERT_TRUE(start()) << "a working start first, so a failed one must release it";
        sa::fail_step(step, AUDIOSTREAM_ERROR_SYSTEM);
        EXPECT_FALSE(start());
        EXPECT_TRUE(logged(message));
        EXPECT_TRUE(logged("init_ohaudio failed"));
        EXPECT_EQ(sa::live_builders(), 0);
        EXPECT_EQ(sa::live_renderers(), 0);
        // stop() returns false when there is no renderer, so this shows that the device has also
        // dropped its own handle.
        EXPECT_FALSE(device_->stop()) << "nothing held";
    }
}

TEST_F(OHAudioRenderDeviceTest, UnsupportedSampleFormatFailsTheStart) {
    EXPECT_FALSE(start(48000, AV_SAMPLE_FMT_FLTP));
    // 8 is FFmpeg's AV_SAMPLE_FMT_FLTP, planar float.
    EXPECT_TRUE(logged("can't support ffmpeg format=8"));
    EXPECT_TRUE(sa::captures().empty()) << "no renderer was made";
    // A refused format doesn't spoil the device: the next start with a supported one works.
    EXPECT_TRUE(start(48000, AV_SAMPLE_FMT_S32));
    EXPECT_EQ(sa::captures().back().format, AUDIOSTREAM_SAMPLE_S32LE);
}

TEST_F(OHAudioRenderDeviceTest, VolumeAndMuteSetBeforeStartApplyAtStart) {
    struct Case {
        int volume;
        bool mute;
        int expected_first;  // sample value 0x0201 played at this level
    } cases[] = {{100, false, 0x0201}, {50, false, 0x0101}, {150, false, 0x0201}, {80, true, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.volume);
        // No renderer exists yet in any round, as each ends with a stop; the device has to
        // remember the level and apply it when it starts.
        EXPECT_TRUE(device_->set_volume(c.volume));
        EXPECT_TRUE(device_->set_mute(c.mute));
        EXPECT_EQ(device_->get_volume(), std::min(c.volume, 100));
        EXPECT_EQ(device_->get_mute(), c.mute);
        source_.add_block(4096);
        ASSERT_TRUE(start());
        ASSERT_TRUE(sa::pump(sa::last_renderer()));
        std::vector<uint8_t> out = played();
        ASSERT_EQ(out.size(), 4096u);
        // The block begins with bytes 1 and 2, which little-endian S16 reads as 0x0201, or 513.
        // Half of that is 256.5, and the expected 0x0101 is 257, so the scaling rounds up. Volume
        // 150 is cut to 100 and leaves the sample as it was.
        EXPECT_EQ(out[0] | out[1] << 8, c.expected_first);
        ASSERT_TRUE(device_->stop());
    }
    // While playing, mute and unmute take effect at once.
    device_->set_volume(100);
    device_->set_mute(false);
    ASSERT_TRUE(start());
    source_.add_block(4096);
    EXPECT_TRUE(device_->set_mute(true));
    ASSERT_TRUE(sa::pump(sa::last_renderer()));
    EXPECT_EQ(played()[0], 0);
    source_.add_block(4096);
    EXPECT_TRUE(device_->set_mute(false));
    ASSERT_TRUE(sa::pump(sa::last_renderer()));
    // Index 4096 is the first byte of the second callback, so this is the second block's first
    // byte at full level.
    EXPECT_EQ(played()[4096], 1);
}

TEST_F(OHAudioRenderDeviceTest, StartReleasesARendererStillHeld) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(start());
    // Two renderers were made, as the captures show, but the second start released the first.
    EXPECT_EQ(sa::live_renderers(), 1);
    EXPECT_EQ(sa::captures().size(), 2u);
    ASSERT_TRUE(device_->stop());
    EXPECT_EQ(sa::live_renderers(), 0);
    // With no renderer, each control call reports failure.
    EXPECT_FALSE(device_->stop());
    EXPECT_FALSE(device_->pause());
    EXPECT_FALSE(device_->resume());
    EXPECT_FALSE(device_->flush());
}

TEST_F(OHAudioRenderDeviceTest, InterruptIsReportedWithForceTypeAndHint) {
    ASSERT_TRUE(start());
    // The interrupt comes from a thread of its own, as one from the OS would; the join makes sure
    // the event is recorded before it is read.
    std::thread os([] { sa::raise_interrupt(sa::last_renderer(), AUDIOSTREAM_INTERRUPT_SHARE, AUDIOSTREAM_INTERRUPT_HINT_DUCK); });
    os.join();
    std::lock_guard<std::mutex> lock(recorder_.mutex);
    ASSERT_EQ(recorder_.events.size(), 1u);
    // After the code come the force type, SHARE as 1, and the hint, DUCK as 4.
    EXPECT_EQ(recorder_.events[0], (std::vector<int>{NOTIFY_AUDIO_DEVICE_INTERRUPT, 1, 4}));
}

TEST_F(OHAudioRenderDeviceTest, StopWaitsForAFillInFlightWithoutItsMutexAndForgetsTheBlock) {
    // Callbacks must come without the test pumping them, because the test itself is busy stopping
    // the device while one is running.
    manual(false);
    // Twice what a callback takes, so half of the block is left over when the device stops.
    source_.add_block(8192);
    // Set before the start, so that the first fill is certain to park.
    source_.hold(true);
    ASSERT_TRUE(start());
    ASSERT_TRUE(source_.wait_in_process());
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        device_->stop();
        stopped = true;
    });
    std::this_thread::sleep_for(30ms);
    EXPECT_FALSE(stopped.load()) << "stop waits for the callback in flight";
    source_.hold(false);
    // Returns only if the fill can finish while stop() waits for it. A stop that held a lock the
    // fill needs would hang here.
    stopper.join();
    EXPECT_EQ(sa::live_renderers(), 0);
    // The half-played block is forgotten: the next start asks for a new one.
    manual(true);
    int begins = source_.begins.load();
    ASSERT_TRUE(start());
    ASSERT_TRUE(sa::pump(sa::last_renderer()));
    EXPECT_EQ(source_.begins.load(), begins + 1);
    // The source is empty now, so the new request gets null and plays silence; leftovers of the
    // old block would be heard instead.
    EXPECT_EQ(played()[0], 0) << "nothing left of the old block";
}
