// The audio render over the whole audio path: frames decoded from files, the
// pre-transform chain, the OS audio device and the renderer stand-in, whose
// capture is what was heard.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <ohaudio/ohaudio_standin.h>

#include "capture_log.h"
#include "common/transform/audio_transform_params.h"
#include "eventually.h"
#include "file_frame_feeder.h"
#include "harmony/module/render/audio/harmony_audio_render_device_factory.h"
#include "module/clock/main_clock.h"
#include "module/clock/sync_clock_manager.h"
#include "module/pretransformer/pre_transformer.h"
#include "module/pretransformer/sampling_audio_pre_transform_processor.h"
#include "module/pretransformer/sound_touch_audio_pre_transform_processor.h"
#include "module/render/audio/audio_render.h"
#include "pcm_compare.h"
#include "test_audio_decoder.h"
#include "test_env.h"

using namespace ZMedia;
using namespace ZMedia::test;
namespace sa = ZMedia::standin::ohaudio;
using namespace std::chrono_literals;

namespace {

// Collects the events of one render. They arrive on whichever thread raised them while the test
// thread polls, so both sides go through the mutex.
struct Events : INotifyListener {
    std::mutex mutex;
    std::map<int, std::vector<int64_t>> first_values;  // code -> values of its events' first argument
    void on_notify(const std::string &, URLType, int, int, int, AVMediaType, NotifyType code, int argc,
                   const NotifyArgs &args) override {
        std::lock_guard<std::mutex> lock(mutex);
        // An event without arguments is stored as 0, so that count() still sees it. A 0 here can
        // therefore also mean that the event carried no value.
        first_values[code].push_back(argc > 0 ? args.get_int64(0) : 0);
    }
    // Returns a copy, which stays valid while further events arrive. Asking for a code that never
    // came yields an empty vector, since the map's operator[] creates the entry.
    std::vector<int64_t> of(NotifyType code) {
        std::lock_guard<std::mutex> lock(mutex);
        return first_values[code];
    }
    size_t count(NotifyType code) { return of(code).size(); }
};

// What was heard, without the silence before the device got its first block
// and after the end.
std::vector<int16_t> heard(const sa::Capture &c) {
    std::vector<int16_t> pcm = bytes_to_s16(c.bytes);
    size_t first = 0, end = pcm.size();
    // Samples that are zero within the played audio's own beginning or end are trimmed too. Tests
    // that count samples exactly therefore send blocks that start at 1 and rise, which hold no
    // zero. A capture of pure silence comes out empty.
    while (first < end && pcm[first] == 0) {
        first++;
    }
    while (end > first && pcm[end - 1] == 0) {
        end--;
    }
    // Trimming works on single samples and can cut a frame in two, which would swap the channels
    // for whoever indexes the result. The start is rounded down and the end up to whole frames:
    // with two channels, a first of 5 becomes 4 and an end of 7 becomes 8.
    first -= first % c.channels;
    end += (c.channels - end % c.channels) % c.channels;
    return std::vector<int16_t>(pcm.begin() + first, pcm.begin() + std::min(end, pcm.size()));
}

// The OS device with a check on its control calls: a call that begins while
// another runs is counted. Stop and start linger so that an overlap shows.
class OverlapCheckingDevice : public IAudioRenderDevice {
public:
    // Takes ownership of the wrapped device but not of the counter, which the test reads.
    OverlapCheckingDevice(IAudioRenderDevice *device, std::atomic<int> *overlaps)
        : device_(device), overlaps_(overlaps) {}

    bool stop() override {
        return control([&] {
            // The wait comes before the real stop and, in start(), after the real start, but both
            // times inside control(), so it widens the span in which a second call is noticed.
            std::this_thread::sleep_for(1ms);
            return device_->stop();
        });
    }
    bool start(bool arg) override {
        return control([&] {
            bool started = device_->start(arg);
            std::this_thread::sleep_for(1ms);
            return started;
        });
    }
    bool pause() override { return control([&] { return device_->pause(); }); }
    bool resume() override { return control([&] { return device_->resume(); }); }
    bool flush() override { return control([&] { return device_->flush(); }); }
    void reset_format(int rate, AVSampleFormat format, int channels, unsigned long layout) override {
        control([&] {
            device_->reset_format(rate, format, channels, layout);
            // control() keeps the call's result in a variable, which a void call could not give,
            // hence the dummy value.
            return true;
        });
    }
    // Asked by the fill, not a control call.
    long get_latency_millisecond() override { return device_->get_latency_millisecond(); }
    bool set_volume(int volume) override { return control([&] { return device_->set_volume(volume); }); }
    int get_volume() override { return control([&] { return device_->get_volume(); }); }
    bool set_mute(bool mute) override { return control([&] { return device_->set_mute(mute); }); }
    bool get_mute() override { return control([&] { return device_->get_mute(); }); }

private:
    template <typename F>
    auto control(F call) -> decltype(call()) {
        // The increment returns the number of calls that were already inside. A lone call sees 0;
        // one that comes while another runs sees 1 or more and is counted once. Nothing is locked
        // here, so the wrapper doesn't hide an overlap by serialising the calls.
        if (inside_++ > 0) {
            (*overlaps_)++;
        }
        auto result = call();
        inside_--;
        return result;
    }

    std::unique_ptr<IAudioRenderDevice> device_;
    std::atomic<int> *overlaps_;
    std::atomic<int> inside_{0};
};

class OverlapCheckingFactory : public IAudioRenderDeviceFactory {
public:
    explicit OverlapCheckingFactory(std::atomic<int> *overlaps) : overlaps_(overlaps) {}
    IAudioRenderDevice *create_audio_device(IAudioFillBufferListener *listener, BaseLog *log,
                                            NotifyListenerCollection *notify) override {
        // The inner factory is a temporary that is gone after this statement; the device it made
        // lives on in the wrapper.
        return new OverlapCheckingDevice(HarmonyAudioRenderDeviceFactory().create_audio_device(listener, log, notify),
                                         overlaps_);
    }

private:
    std::atomic<int> *overlaps_;
};

// Each test gets a pipeline that SetUp() has built but not started: begin() or feed() starts it,
// so a test can set volume, mute, seek or failures first. Tests that loop over cases call
// tear_down() and build() themselves, and TearDown() then takes down the last round's pipeline.
class AudioRenderTest : public ::testing::Test {
protected:
    void SetUp() override { build(); }
    void TearDown() override { tear_down(); }

    // A fresh pipeline: decoder stand-in, chain, clocks and render.
    void build() {
        // The reset drops injected failures and settings of the round before. A test must
        // therefore call sa::fail_step() after build(), never before it.
        sa::reset();
        configure_standin(true);
        decoder_ = std::make_unique<TestAudioDecoder>(&log_);
        pre_ = std::make_unique<PreTransformer>(&log_);
        pre_->push_audio_transform_processor(new SamplingAudioPreTransformProcessor(&log_, 0, 0));
        pre_->push_audio_transform_processor(new SoundTouchAudioPreTransformProcessor(&log_));
        clocks_ = std::make_unique<SyncClockManager>(&log_);
        use_device_factory(new HarmonyAudioRenderDeviceFactory());
    }
    void use_device_factory(IAudioRenderDeviceFactory *factory) {
        // When a test swaps the factory, the old render is destroyed by this assignment while its
        // listener is still alive; the old Events goes only with the next line. Swapping the two
        // would leave the old render with a dangling listener.
        render_ = std::make_unique<AudioRender>(&log_, clocks_.get(), factory);
        events_ = std::make_unique<Events>();
        render_->add_notify_listener(events_.get());
    }
    void tear_down() {
        // The render stops before the pre-transformer it reads from. The feeder goes before the
        // decoder because it holds a raw pointer to it, and the clocks go after the render for the
        // same reason.
        render_->stop();
        pre_->stop();
        feeder_.reset();
        render_.reset();
        pre_.reset();
        clocks_.reset();
        decoder_.reset();
        // Checked only after the render is destroyed, so that a renderer the render failed to
        // release shows up as a leak.
        EXPECT_EQ(sa::live_renderers(), 0);
        for (auto &line : log_.lines()) {
            EXPECT_EQ(line.second.find("can't find clock"), std::string::npos) << "a block reached no main clock";
        }
        sa::reset();
    }
    void configure_standin(bool manual) {
        sa::Settings s;
        s.manual_pump = manual;
        s.capture_to_memory = true;
        sa::configure(s);
    }
    void feed(const std::string &name, int serial = 1, long seek_ms = 0) {
        // The feeder has to exist before begin(), which asserts that the pre-transformer offers an
        // audio stream; its thread starts sending only once the whole chain runs.
        feeder_ = std::make_unique<FileFrameFeeder>(decoder_.get(), fixture(name));
        begin();
        feeder_->start(serial, seek_ms);
    }
    // Starts the chain from upstream to downstream. The render can only be attached once the
    // pre-transformer has a stream, so a test without a feeder must call add_stream() on the
    // decoder first. The audio params are passed by address, and the fixture keeps them for its
    // whole life.
    void begin() {
        pre_->set_decoder_operation(decoder_.get(), 16);
        pre_->update_audio_transform_params(&params_);
        pre_->start();
        ASSERT_TRUE(render_->set_audio_pretransformer_operation(pre_.get()));
        ASSERT_TRUE(render_->start(false));
    }
    // Takes the tempo stage out of the chain, for tests that compare exact sample values or
    // counts.
    void disable_tempo() { pre_->set_audio_transform_processor_enable(SoundTouchAudioPreTransformProcessor::NAME, false); }
    // Pumps the device until the end of the stream was handed to it.
    void pump_to_end() {
        // After start() returns there may be no renderer yet, so the loop below must not use up
        // its rounds on waiting for one.
        ASSERT_TRUE(eventually([] { return sa::last_renderer() != nullptr; }));
        // A refused pump costs a round and 1 ms, which bounds a stalled render to about 20 s. The
        // longest stream here, 10 s at speed 0.25, is 40 s of audio or about 2000 periods of 20
        // ms, well within 20000 rounds.
        for (int i = 0; i < 20000 && events_->count(NOTIFY_AUDIO_RENDER_END) == 0; i++) {
            if (!sa::pump(sa::last_renderer())) {
                std::this_thread::sleep_for(1ms);
            }
        }
        // Also fails when the end was reported more than once.
        ASSERT_EQ(events_->count(NOTIFY_AUDIO_RENDER_END), 1u);
    }

    CaptureLog log_;
    AudioTransformParams params_{&log_, AV_SAMPLE_FMT_S16, 1.0f};
    std::unique_ptr<TestAudioDecoder> decoder_;
    std::unique_ptr<FileFrameFeeder> feeder_;
    std::unique_ptr<PreTransformer> pre_;
    std::unique_ptr<SyncClockManager> clocks_;
    std::unique_ptr<AudioRender> render_;
    std::unique_ptr<Events> events_;
};

}  // namespace

TEST_F(AudioRenderTest, WhatIsHeardMatchesTheCliDecodeOfEachFormat) {
    struct Case {
        const char *file;
        int channels;
        int rate;
    } cases[] = {{"audio_aac51_3s.m4a", 2, 48000},
                 {"audio_mono_44k.mp3", 1, 44100},
                 {"audio_s24_48k.wav", 2, 48000},
                 {"audio_flac_8192.flac", 2, 44100}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        tear_down();
        build();
        feed(c.file);
        pump_to_end();
        auto caps = sa::captures();
        ASSERT_EQ(caps.size(), 1u);
        EXPECT_EQ(caps[0].sample_rate, c.rate);
        EXPECT_EQ(caps[0].channels, c.channels);
        EXPECT_EQ(caps[0].format, AUDIOSTREAM_SAMPLE_S16LE);
        std::vector<int16_t> pcm = heard(caps[0]);
        std::vector<int16_t> ref = read_s16_file(fixture(std::string(c.file) + ".s16"));
        // The length may differ by 5 percent because codec delay, padding and trimmed silence
        // shift both ends; the content is compared by correlation instead.
        EXPECT_NEAR(static_cast<double>(pcm.size()), static_cast<double>(ref.size()), 0.05 * ref.size());
        // Compares at 0.5 s and at 2 s, which is frame 24000 and 96000 at 48 kHz. Audio that
        // drifts or loses blocks midway can match at the first place and still fail at the second.
        for (long at : {c.rate / 2L, static_cast<long>(c.rate) * 2}) {
            Correlation corr = best_correlation(pcm, at, ref, at, c.channels, 4096, 2048);
            EXPECT_GE(corr.value, 0.99) << "at frame " << at << ", lag " << corr.lag;
        }
        EXPECT_EQ(events_->count(NOTIFY_AUDIO_DEVICE_START_RESULT), 1u);
        EXPECT_EQ(events_->of(NOTIFY_AUDIO_DEVICE_START_RESULT)[0], 1);
        EXPECT_EQ(events_->count(NOTIFY_AUDIO_RENDER_START), 1u);
        // The file is pumped faster than real time, so several seconds of audio still give a
        // single progress event.
        EXPECT_EQ(events_->of(NOTIFY_AUDIO_RENDER_PROGRESS).size(), 1u) << "at most once a second of wall time";
        EXPECT_EQ(events_->of(NOTIFY_AUDIO_VOLUME_CHANGED), std::vector<int64_t>{100}) << "the device's volume";
    }
}

TEST_F(AudioRenderTest, AfterAnAccurateSeekWhatIsHeardStartsAtTheSeekPosition) {
    // The decoder lands 500 ms early, as a demuxer seeking to a key frame would.
    pre_->seek(2, 1500, true);
    render_->seek(2, 1500, true);
    feed("audio_s24_48k.wav", 2, 1000);
    pump_to_end();
    std::vector<int16_t> pcm = heard(sa::captures().at(0));
    std::vector<int16_t> ref = read_s16_file(fixture("audio_s24_48k.wav.s16"));
    // 1.5 s at 48 kHz is frame 72000 of the reference, compared with the very first frame heard.
    Correlation corr = best_correlation(pcm, 0, ref, 72000, 2, 4096, 2048);
    EXPECT_GE(corr.value, 0.99);
    EXPECT_LE(std::abs(corr.lag), feeder_->largest_frame(0) + 512) << "heard from 1.5 s on";
    // Half of the reference is 144000 samples for 3 s of stereo, and the slack is 16384. If the
    // 500 ms before the seek position were played too, there would be about 192000 samples, well
    // above the limit of 160384.
    EXPECT_LT(pcm.size(), ref.size() / 2 + 4 * 4096u) << "only the last 1.5 s";
}

TEST_F(AudioRenderTest, MuteGivesSilenceWhileTheAudioIsConsumed) {
    EXPECT_TRUE(render_->set_mute(true)) << "stored before playback";
    feed("audio_s24_48k.wav");
    pump_to_end();
    auto caps = sa::captures();
    ASSERT_EQ(caps.size(), 1u);
    // More than 2 s of 4-byte frames: the silence must come from blocks that were consumed, not
    // from a device that got nothing. The raw bytes are checked because heard() would trim them
    // all away.
    EXPECT_GT(caps[0].bytes.size(), 48000u * 4 * 2);
    for (uint8_t b : caps[0].bytes) {
        ASSERT_EQ(b, 0);
    }
    EXPECT_EQ(events_->of(NOTIFY_AUDIO_MUTE_CHANGED), std::vector<int64_t>{1});
    EXPECT_TRUE(render_->is_mute());
}

TEST_F(AudioRenderTest, VolumeSetBeforeStartIsClampedAndApplied) {
    disable_tempo();
    int s = decoder_->add_stream(AVMEDIA_TYPE_AUDIO, 1);
    EXPECT_TRUE(render_->set_volume(150));
    EXPECT_EQ(render_->get_volume(), 100);
    EXPECT_TRUE(render_->set_volume(50));
    begin();
    for (int i = 0; i < 4; i++) {
        // 960 frames at 48 kHz last 20 ms, matching the step of the positions. The last argument
        // is the value of the block's first frame; each further frame is one higher.
        decoder_->send_s16(s, 1, i * 20, 960, 2, 48000, 1000);
    }
    decoder_->send_marker(s, WRAPPER_FLAG_END, 1);
    pump_to_end();
    std::vector<int16_t> pcm = heard(sa::captures().at(0));
    ASSERT_FALSE(pcm.empty());
    // The first frame of 1000 at volume 50 is heard as 1000 * 0.5 = 500.
    EXPECT_EQ(pcm[0], 500);
    EXPECT_EQ(events_->of(NOTIFY_AUDIO_VOLUME_CHANGED).back(), 50);
}

TEST_F(AudioRenderTest, MainClockFollowsTheBlocksHandedToTheDevice) {
    EXPECT_FALSE(clocks_->is_valid());
    disable_tempo();
    int s = decoder_->add_stream(AVMEDIA_TYPE_AUDIO, 1);
    begin();
    for (int i = 0; i < 10; i++) {
        // Ten blocks at 1000, 1020 and so on up to 1180 ms. The last one ends at 1200 ms, which is
        // the upper limit for the clock below.
        decoder_->send_s16(s, 1, 1000 + i * 20, 960, 2, 48000, 1);
    }
    // A block whose position does not advance is not played.
    decoder_->send_s16(s, 1, 1180, 960, 2, 48000, 1);
    decoder_->send_marker(s, WRAPPER_FLAG_END, 1);
    pump_to_end();
    EXPECT_TRUE(clocks_->is_valid());
    long position = clocks_->get_current_position();
    // The last block less the device latency, played on since at most to
    // the end of that block.
    EXPECT_LE(position, 1200);
    // Allows 60 ms, three device periods, for the latency taken off the last block's position.
    EXPECT_GE(position, 1180 - 60);
    // 19200 samples are ten stereo blocks. The repeated block at 1180 ms would make it 21120.
    EXPECT_EQ(heard(sa::captures().at(0)).size(), 10u * 960 * 2);
    EXPECT_EQ(events_->of(NOTIFY_AUDIO_RENDER_PROGRESS), std::vector<int64_t>{1000});
    render_->stop();
    EXPECT_FALSE(clocks_->is_valid()) << "stop removes the main clock";
}

TEST_F(AudioRenderTest, AStartWhileRunningTouchesNothing) {
    disable_tempo();
    int s = decoder_->add_stream(AVMEDIA_TYPE_AUDIO, 1);
    begin();
    decoder_->send_s16(s, 1, 0, 960, 2, 48000, 1);
    // The second start is only a real test once the first block was played and the progress timer
    // runs, so wait for the first progress event. The device is pumped inside the condition
    // because nothing else drives it.
    ASSERT_TRUE(eventually([&] {
        sa::pump(sa::last_renderer());
        return events_->count(NOTIFY_AUDIO_RENDER_PROGRESS) == 1;
    }));
    EXPECT_TRUE(render_->start(false));
    for (int i = 1; i < 5; i++) {
        decoder_->send_s16(s, 1, i * 20, 960, 2, 48000, 1);
    }
    decoder_->send_marker(s, WRAPPER_FLAG_END, 1);
    pump_to_end();
    EXPECT_EQ(events_->count(NOTIFY_AUDIO_RENDER_PROGRESS), 1u) << "the progress timer was not restarted";
    EXPECT_EQ(events_->count(NOTIFY_AUDIO_DEVICE_START_RESULT), 1u);
}

TEST_F(AudioRenderTest, AFormatChangeReopensTheDeviceWithTheNewFormat) {
    disable_tempo();
    int s = decoder_->add_stream(AVMEDIA_TYPE_AUDIO, 1);
    begin();
    for (int i = 0; i < 5; i++) {
        decoder_->send_s16(s, 1, i * 20, 882, 2, 44100, 100);
    }
    for (int i = 5; i < 10; i++) {
        // 480 frames at 24 kHz last 20 ms like the 882 at 44.1 kHz, so the positions go on evenly
        // across the change and only the format differs.
        decoder_->send_s16(s, 1, i * 20, 480, 1, 24000, 200);
    }
    decoder_->send_marker(s, WRAPPER_FLAG_END, 1);
    pump_to_end();
    auto caps = sa::captures();
    ASSERT_EQ(caps.size(), 2u);
    EXPECT_EQ(caps[0].sample_rate, 44100);
    EXPECT_EQ(caps[0].channels, 2);
    EXPECT_EQ(caps[1].sample_rate, 24000);
    EXPECT_EQ(caps[1].channels, 1);
    std::vector<int16_t> first = heard(caps[0]), second = heard(caps[1]);
    // All 8820 samples of the old format must be heard before its renderer is given up.
    ASSERT_GE(first.size(), 5u * 882 * 2);
    ASSERT_GE(second.size(), 5u * 480);
    EXPECT_EQ(first[0], 100);
    EXPECT_EQ(second[0], 200) << "the first block of the new format is played first";
    // The last sample of the fifth mono block, index 2399, is its frame 479: 200 + 479 = 679.
    EXPECT_EQ(second[5 * 480 - 1], static_cast<int16_t>(200 + 479)) << "all five blocks";
}

TEST_F(AudioRenderTest, AFailedReopenRemovesTheMainClockAndDiscardsWhatFollows) {
    disable_tempo();
    int s = decoder_->add_stream(AVMEDIA_TYPE_AUDIO, 1);
    begin();
    for (int i = 0; i < 3; i++) {
        decoder_->send_s16(s, 1, i * 20, 882, 2, 44100, 100);
    }
    // The first renderer must be open and all three blocks heard before the failure is injected.
    // Otherwise the failure would hit the first open and not the reopen.
    ASSERT_TRUE(eventually([&] {
        sa::pump(sa::last_renderer());
        auto caps = sa::captures();
        return !caps.empty() && heard(caps[0]).size() >= 3u * 882 * 2;
    }));
    EXPECT_TRUE(clocks_->is_valid());
    sa::fail_step(sa::BuilderStep::GENERATE_RENDERER, AUDIOSTREAM_ERROR_SYSTEM);
    for (int i = 3; i < 40; i++) {
        decoder_->send_s16(s, 1, i * 20, 480, 1, 24000, 200);
    }
    ASSERT_TRUE(eventually([&] {
        sa::pump(sa::last_renderer());
        return events_->count(NOTIFY_AUDIO_DEVICE_START_RESULT) == 2;
    }));
    // The first open succeeded (1) and the reopen failed (0).
    EXPECT_EQ(events_->of(NOTIFY_AUDIO_DEVICE_START_RESULT), (std::vector<int64_t>{1, 0}));
    EXPECT_FALSE(clocks_->is_valid()) << "the video must not follow audio that stopped";
    // More blocks than the queue's pool holds: they only flow when every one,
    // the one the reopen was for included, goes back.
    ASSERT_TRUE(eventually([&] { return decoder_->queued(s) == 0; }));
    for (int i = 40; i < 80; i++) {
        decoder_->send_s16(s, 1, i * 20, 480, 1, 24000, 200);
    }
    EXPECT_TRUE(eventually([&] { return decoder_->queued(s) == 0; }));
    // The only capture is that of the first format: no renderer came from the failed reopen or
    // from the blocks sent after it.
    EXPECT_EQ(sa::captures().size(), 1u);
}

TEST_F(AudioRenderTest, ControlCallsNeverRunOnTheDeviceWhileAReopenDoes) {
    std::atomic<int> overlaps{0};
    // Replaces the render that SetUp() built, which is possible because it has not been started
    // yet.
    use_device_factory(new OverlapCheckingFactory(&overlaps));
    disable_tempo();
    int s = decoder_->add_stream(AVMEDIA_TYPE_AUDIO, 1);
    begin();
    std::atomic<bool> done{false};
    // The command thread's calls, while every block changes the format.
    std::thread commands([&] {
        for (int i = 0; !done; i++) {
            render_->set_volume(i % 100);
            render_->set_mute(i % 2 == 0);
            render_->flush();
            render_->pause();
            render_->resume();
        }
    });
    for (int i = 0; i < 30; i++) {
        if (i % 2 == 0) {
            decoder_->send_s16(s, 1, i * 20, 882, 2, 44100, 100);
        } else {
            decoder_->send_s16(s, 1, i * 20, 480, 1, 24000, 200);
        }
    }
    decoder_->send_marker(s, WRAPPER_FLAG_END, 1);
    // Pumps that meet a paused render play nothing: the bound is time, not pumps.
    eventually([&] {
        sa::pump(sa::last_renderer());
        return events_->count(NOTIFY_AUDIO_RENDER_END) > 0;
    });
    done = true;
    commands.join();
    EXPECT_EQ(events_->count(NOTIFY_AUDIO_RENDER_END), 1u);
    // Every block differs in format from the one before, so 30 blocks need 30 renderers; the
    // flushes in between must not cost the render a block.
    EXPECT_EQ(sa::captures().size(), 30u) << "one renderer per format change";
    EXPECT_EQ(overlaps.load(), 0);
}

TEST_F(AudioRenderTest, PauseWhileAFillWaitsThenStopCompletesPromptly) {
    // Here the device's own thread calls the fill, so that a fill can be caught waiting while the
    // test thread pauses and stops the render.
    configure_standin(false);
    disable_tempo();
    int s = decoder_->add_stream(AVMEDIA_TYPE_AUDIO, 1);
    begin();
    decoder_->send_s16(s, 1, 0, 960, 2, 48000);
    // The queue runs dry: the fill waits and reports underruns.
    ASSERT_TRUE(eventually([&] { return events_->count(NOTIFY_AUDIO_RENDER_UNDERRUN) >= 3; }));
    ASSERT_TRUE(render_->pause());
    // Lets a wait that was under way when the pause came run out and report before the count is
    // taken.
    std::this_thread::sleep_for(60ms);
    size_t underruns = events_->count(NOTIFY_AUDIO_RENDER_UNDERRUN);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(events_->count(NOTIFY_AUDIO_RENDER_UNDERRUN), underruns) << "a paused fill does not spin";
    decoder_->send_s16(s, 1, 20, 960, 2, 48000);
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(decoder_->queued(s), 0) << "the transform still runs";
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(render_->stop());
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 500ms);
}

TEST_F(AudioRenderTest, AFailedDeviceStartDiscardsBlocksSoUpstreamKeepsDraining) {
    sa::fail_step(sa::BuilderStep::GENERATE_RENDERER, AUDIOSTREAM_ERROR_SYSTEM);
    feed("audio_s24_48k.wav");
    // Joined first, since a queue can be empty for a moment while the feeder still has frames to
    // send. No pump is needed, as there is no device to drive.
    feeder_->join();
    ASSERT_TRUE(eventually([&] { return decoder_->queued(0) == 0; })) << "every decoded frame was taken";
    EXPECT_EQ(events_->of(NOTIFY_AUDIO_DEVICE_START_RESULT), std::vector<int64_t>{0});
    EXPECT_FALSE(clocks_->is_valid());
    EXPECT_TRUE(sa::captures().empty());
}

TEST_F(AudioRenderTest, StartWithoutAStreamFailsAndRemovesTheMainClock) {
    // Puts a main clock in place by hand, so that the invalid clocks after the failed start prove
    // a removal and not just that there never was one.
    clocks_->set_main_clock(SyncClockManager::AUDIO_MAIN_CLOCK_NAME, new MainClock(&log_));
    EXPECT_FALSE(render_->set_audio_pretransformer_operation(pre_.get())) << "no transformed stream";
    EXPECT_FALSE(render_->start(false));
    EXPECT_FALSE(clocks_->is_valid());
    EXPECT_FALSE(render_->stop()) << "was not running";
    EXPECT_FALSE(render_->pause());
}

TEST_F(AudioRenderTest, EverySpeedPlaysToTheEndAtItsLengthWithThePitchKept) {
    // 10 s of a 1 kHz tone in AAC: frames of 1024 samples through a pool of 16 blocks.
    for (float speed : {0.25f, 0.5f, 2.0f, 4.0f, 8.0f, 16.0f}) {
        SCOPED_TRACE(speed);
        tear_down();
        build();
        params_.set_speed(speed);
        feed("h264_aac_10s.mp4");
        pump_to_end();
        // The feeder's totals used below are final only after its thread has ended.
        feeder_->join();
        std::vector<int16_t> pcm = heard(sa::captures().at(0));
        const long frames = static_cast<long>(pcm.size()) / 2;
        // Within one block: the largest frame, stretched at slow speeds.
        EXPECT_NEAR(frames, feeder_->decoded_samples(0) / speed, feeder_->largest_frame(0) / std::min(speed, 1.0f));
        // At speed 16 only about 30000 frames remain, so the window shrinks to 15000. Starting at
        // a quarter of the audio, it ends at three quarters and keeps clear of both ends.
        const long window = std::min<long>(48000, frames / 2);
        EXPECT_NEAR(dominant_frequency(pcm, 2, 48000, frames / 4, 900, 1100, window), 1000, 10) << "pitch within 1%";
    }
}

// An end marker that comes before the device ever played a block still ends
// the stream: nothing playable came, or the device did not start. An end of
// a serial older than the last seek is no end.
TEST_F(AudioRenderTest, AnEndBeforeTheDevicePlayedIsReported) {
    struct Case {
        const char *name;
        bool device_fails;
        int data_blocks;
        int seek_serial;
        size_t ends;
    };
    const Case cases[] = {
        {"markers only", false, 0, 0, 1},
        {"device did not start", true, 3, 0, 1},
        {"end of a serial before the seek", false, 0, 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tear_down();
        build();
        disable_tempo();
        // After build(), whose reset would clear the injected failure.
        if (c.device_fails) {
            sa::fail_step(sa::BuilderStep::GENERATE_RENDERER, AUDIOSTREAM_ERROR_SYSTEM);
        }
        int s = decoder_->add_stream(AVMEDIA_TYPE_AUDIO, 1);
        begin();
        // A seek_serial of 0 stands for no seek. With 2, the markers sent below still carry serial
        // 1 and must be ignored as outdated.
        if (c.seek_serial) {
            pre_->seek(c.seek_serial, 0, false);
            render_->seek(c.seek_serial, 0, false);
        }
        decoder_->send_marker(s, WRAPPER_FLAG_START, 1);
        for (int i = 0; i < c.data_blocks; i++) {
            decoder_->send_s16(s, 1, i * 20, 960, 2, 48000);
        }
        decoder_->send_marker(s, WRAPPER_FLAG_END, 1);
        ASSERT_TRUE(eventually([&] { return decoder_->queued(s) == 0; }));
        if (c.ends > 0) {
            // Nothing pumps the device in this test, so the end has to be reported without a fill
            // ever asking for it.
            EXPECT_TRUE(eventually([&] { return events_->count(NOTIFY_AUDIO_RENDER_END) == c.ends; }));
        } else {
            // The marker is gone through the pre-transformer; give the render a moment.
            std::this_thread::sleep_for(100ms);
            EXPECT_EQ(events_->count(NOTIFY_AUDIO_RENDER_END), 0u);
        }
    }
}
