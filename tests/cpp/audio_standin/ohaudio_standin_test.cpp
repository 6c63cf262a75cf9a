// The audio renderer stand-in: builder checks and injected failures, pacing,
// volume, capture, the timestamp model and the pause/stop/release contract.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "eventually.h"
#include "ohaudio/ohaudio_standin.h"

namespace sa = ZMedia::standin::ohaudio;
using namespace std::chrono_literals;
using ZMedia::test::eventually;

namespace {

// Writes a constant S16 value and records which threads called.
struct Source {
    std::atomic<int> calls{0};
    std::atomic<int> in_flight{0};
    std::atomic<int> last_length{0};
    int16_t value = 1000;
    std::mutex mutex;
    std::set<std::thread::id> threads;
    // When set, each callback waits until released.
    std::atomic<bool> hold{false};
    std::condition_variable cv;
    std::atomic<int> interrupts{0};
    std::atomic<int> last_force{-1};
    std::atomic<int> last_hint{-1};
};

int32_t on_write(OH_AudioRenderer *, void *user, void *buffer, int32_t length) {
    auto *s = static_cast<Source *>(user);
    // Counted before the wait below, so in_flight == 1 tells the test that the callback was
    // entered even while it is held.
    s->in_flight++;
    {
        std::unique_lock<std::mutex> lock(s->mutex);
        s->threads.insert(std::this_thread::get_id());
        // The predicate covers both cases: without hold the callback passes straight through, and
        // a spurious wakeup goes back to waiting.
        s->cv.wait(lock, [s] { return !s->hold.load(); });
    }
    auto *out = static_cast<int16_t *>(buffer);
    // The length is in bytes and a sample has two, so a period of 3840 bytes is 1920 samples.
    for (int32_t i = 0; i < length / 2; i++) {
        out[i] = s->value;
    }
    s->last_length = length;
    // Counted after the buffer is filled and the length stored, but before in_flight drops.
    // Whoever sees in_flight back at 0 therefore also sees this call counted.
    s->calls++;
    s->in_flight--;
    return 0;
}

int32_t on_interrupt(OH_AudioRenderer *, void *user, OH_AudioInterrupt_ForceType type, OH_AudioInterrupt_Hint hint) {
    auto *s = static_cast<Source *>(user);
    s->last_force = type;
    s->last_hint = hint;
    // Raised last, so that a test that sees the count also sees the type and hint of that
    // interrupt.
    s->interrupts++;
    return 0;
}

// A test owns at most one renderer at a time, in renderer_. One that releases it itself must set
// the pointer to null, or TearDown() would release it again.
class OHAudioStandinTest : public ::testing::Test {
protected:
    void SetUp() override { sa::reset(); }
    void TearDown() override {
        if (renderer_) {
            // Release waits for a callback in flight. If a test left early with the hold still
            // set, that callback would never return and the teardown would hang.
            release_hold();
            OH_AudioRenderer_Release(renderer_);
        }
        sa::reset();
    }

    OH_AudioRenderer *make(int rate = 48000, int channels = 2, bool manual = false) {
        // Starts from the settings in force and changes only the pump mode, so a capture or a WAV
        // path configured before make() stays in effect.
        sa::Settings s = sa::settings();
        s.manual_pump = manual;
        sa::configure(s);
        OH_AudioStreamBuilder *b = nullptr;
        // The checks are EXPECT and not ASSERT because a fatal gtest check needs a function that
        // returns void.
        EXPECT_EQ(OH_AudioStreamBuilder_Create(&b, AUDIOSTREAM_TYPE_RENDERER), AUDIOSTREAM_SUCCESS);
        EXPECT_EQ(OH_AudioStreamBuilder_SetSamplingRate(b, rate), AUDIOSTREAM_SUCCESS);
        EXPECT_EQ(OH_AudioStreamBuilder_SetChannelCount(b, channels), AUDIOSTREAM_SUCCESS);
        EXPECT_EQ(OH_AudioStreamBuilder_SetSampleFormat(b, AUDIOSTREAM_SAMPLE_S16LE), AUDIOSTREAM_SUCCESS);
        OH_AudioRenderer_Callbacks cb{};
        cb.OH_AudioRenderer_OnWriteData = on_write;
        cb.OH_AudioRenderer_OnInterruptEvent = on_interrupt;
        EXPECT_EQ(OH_AudioStreamBuilder_SetRendererCallback(b, cb, &source_), AUDIOSTREAM_SUCCESS);
        EXPECT_EQ(OH_AudioStreamBuilder_GenerateRenderer(b, &renderer_), AUDIOSTREAM_SUCCESS);
        // The renderer does not depend on its builder any more once it is generated. It is
        // returned stopped; the test starts it.
        OH_AudioStreamBuilder_Destroy(b);
        return renderer_;
    }

    void release_hold() {
        {
            // The flag is atomic, yet it is cleared under the mutex: otherwise the change and the
            // notification could fall between the callback's check of the flag and its going to
            // sleep, and the callback would wait forever.
            std::lock_guard<std::mutex> lock(source_.mutex);
            source_.hold = false;
        }
        source_.cv.notify_all();
    }

    void capture_to_memory() {
        sa::Settings s = sa::settings();
        s.capture_to_memory = true;
        sa::configure(s);
    }

    int64_t position() {
        // Starting at -1 keeps a call that leaves its outputs untouched from passing as position
        // 0.
        int64_t frames = -1, ts = -1;
        EXPECT_EQ(OH_AudioRenderer_GetTimestamp(renderer_, CLOCK_MONOTONIC, &frames, &ts), AUDIOSTREAM_SUCCESS);
        return frames;
    }

    Source source_;
    OH_AudioRenderer *renderer_ = nullptr;
};

}  // namespace

TEST_F(OHAudioStandinTest, EachBuilderStepCanBeToldToFail) {
    // The order matters: the value of each step is also the index of its call in results below,
    // from CREATE at 0 to GENERATE_RENDERER at 8.
    const sa::BuilderStep steps[] = {
        sa::BuilderStep::CREATE,           sa::BuilderStep::SET_SAMPLING_RATE,
        sa::BuilderStep::SET_CHANNEL_COUNT, sa::BuilderStep::SET_SAMPLE_FORMAT,
        sa::BuilderStep::SET_ENCODING_TYPE, sa::BuilderStep::SET_RENDERER_INFO,
        sa::BuilderStep::SET_RENDERER_INTERRUPT_MODE, sa::BuilderStep::SET_RENDERER_CALLBACK,
        sa::BuilderStep::GENERATE_RENDERER,
    };
    for (sa::BuilderStep failing : steps) {
        SCOPED_TRACE(static_cast<int>(failing));
        // Clears the failure injected in the round before, so that exactly one step fails per
        // round.
        sa::reset();
        sa::fail_step(failing, AUDIOSTREAM_ERROR_SYSTEM);
        OH_AudioRenderer_Callbacks cb{};
        cb.OH_AudioRenderer_OnWriteData = on_write;
        OH_AudioStreamBuilder *b = nullptr;
        OH_AudioRenderer *r = nullptr;
        std::vector<OH_AudioStream_Result> results;
        results.push_back(OH_AudioStreamBuilder_Create(&b, AUDIOSTREAM_TYPE_RENDERER));
        // When CREATE is the failing step there is no builder to go on with, and results holds
        // that single entry.
        if (b) {
            results.push_back(OH_AudioStreamBuilder_SetSamplingRate(b, 44100));
            results.push_back(OH_AudioStreamBuilder_SetChannelCount(b, 2));
            results.push_back(OH_AudioStreamBuilder_SetSampleFormat(b, AUDIOSTREAM_SAMPLE_S16LE));
            results.push_back(OH_AudioStreamBuilder_SetEncodingType(b, AUDIOSTREAM_ENCODING_TYPE_RAW));
            results.push_back(OH_AudioStreamBuilder_SetRendererInfo(b, AUDIOSTREAM_USAGE_MUSIC));
            results.push_back(OH_AudioStreamBuilder_SetRendererInterruptMode(b, AUDIOSTREAM_INTERRUPT_MODE_SHARE));
            results.push_back(OH_AudioStreamBuilder_SetRendererCallback(b, cb, &source_));
            results.push_back(OH_AudioStreamBuilder_GenerateRenderer(b, &r));
        }
        // Without callbacks the renderer cannot be generated.
        bool no_callbacks = failing == sa::BuilderStep::SET_RENDERER_CALLBACK;
        for (size_t i = 0; i < results.size(); i++) {
            // A failing setter does not spoil the calls after it. The one exception is the
            // callback step: call 7 returns the injected error, and call 8 then refuses with
            // INVALID_PARAM because no callbacks were stored.
            OH_AudioStream_Result expected = i == static_cast<size_t>(failing) ? AUDIOSTREAM_ERROR_SYSTEM
                                             : no_callbacks && i == results.size() - 1 ? AUDIOSTREAM_ERROR_INVALID_PARAM
                                                                                       : AUDIOSTREAM_SUCCESS;
            EXPECT_EQ(results[i], expected) << "call " << i;
        }
        // For the other setters a renderer is still generated, even though one of them reported an
        // error.
        EXPECT_EQ(r != nullptr, b && failing != sa::BuilderStep::GENERATE_RENDERER && !no_callbacks);
        EXPECT_EQ(sa::live_builders(), b ? 1 : 0);
        if (b) {
            // The builder goes first, while the renderer may still exist; the counts below then
            // show that neither keeps the other alive.
            OH_AudioStreamBuilder_Destroy(b);
        }
        if (r) {
            OH_AudioRenderer_Release(r);
        }
        EXPECT_EQ(sa::live_builders(), 0);
        EXPECT_EQ(sa::live_renderers(), 0);
    }
}

TEST_F(OHAudioStandinTest, BuilderRefusesValuesOutsideWhatTheDeviceTakes) {
    OH_AudioStreamBuilder *b = nullptr;
    ASSERT_EQ(OH_AudioStreamBuilder_Create(&b, AUDIOSTREAM_TYPE_RENDERER), AUDIOSTREAM_SUCCESS);
    EXPECT_EQ(OH_AudioStreamBuilder_SetSamplingRate(b, 0), AUDIOSTREAM_ERROR_INVALID_PARAM);
    EXPECT_EQ(OH_AudioStreamBuilder_SetSamplingRate(b, 384000), AUDIOSTREAM_ERROR_INVALID_PARAM);
    EXPECT_EQ(OH_AudioStreamBuilder_SetChannelCount(b, 0), AUDIOSTREAM_ERROR_INVALID_PARAM);
    EXPECT_EQ(OH_AudioStreamBuilder_SetSampleFormat(b, static_cast<OH_AudioStream_SampleFormat>(8)),
              AUDIOSTREAM_ERROR_INVALID_PARAM);
    OH_AudioRenderer *r = nullptr;
    // The refused values above leave the builder usable, so what makes this call fail is the
    // absence of callbacks.
    EXPECT_EQ(OH_AudioStreamBuilder_GenerateRenderer(b, &r), AUDIOSTREAM_ERROR_INVALID_PARAM) << "no callbacks";
    EXPECT_EQ(r, nullptr);
    OH_AudioStreamBuilder_Destroy(b);
}

TEST_F(OHAudioStandinTest, PullsOnePeriodPerCallbackOnOneThreadAtRealTimePace) {
    make(44100, 2);
    EXPECT_EQ(source_.calls.load(), 0) << "nothing before start";
    ASSERT_EQ(OH_AudioRenderer_Start(renderer_), AUDIOSTREAM_SUCCESS);
    std::this_thread::sleep_for(300ms);
    int calls = source_.calls.load();
    // 15 periods of 20 ms; bounds loose enough for a loaded machine, tight
    // enough to catch a free-running or stalled thread.
    EXPECT_GE(calls, 3);
    EXPECT_LE(calls, 20);
    // 20 ms at 44.1 kHz are 882 frames of two channels with two bytes each, 3528 bytes.
    EXPECT_EQ(source_.last_length.load(), 882 * 2 * 2);
    // Stop returns only after a callback in flight has ended, so the set of threads is complete
    // when it is read.
    ASSERT_EQ(OH_AudioRenderer_Stop(renderer_), AUDIOSTREAM_SUCCESS);
    std::lock_guard<std::mutex> lock(source_.mutex);
    EXPECT_EQ(source_.threads.size(), 1u);
    // The callbacks must come from the device's own thread, not from the test thread that called
    // start.
    EXPECT_EQ(source_.threads.count(std::this_thread::get_id()), 0u);
}

TEST_F(OHAudioStandinTest, VolumeIsAppliedToWhatIsCaptured) {
    struct Case {
        float volume;
        int16_t in;
        int16_t out;
    } cases[] = {{1.0f, 1000, 1000}, {0.5f, 1000, 500}, {0.0f, 1000, 0}, {0.5f, -32768, -16384}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.volume);
        sa::reset();
        // Asked for again in every round, since the reset above drops the setting, and before
        // make(), which carries it over.
        capture_to_memory();
        source_.value = c.in;
        make(48000, 1, true);
        ASSERT_EQ(OH_AudioRenderer_SetVolume(renderer_, c.volume), AUDIOSTREAM_SUCCESS);
        ASSERT_EQ(OH_AudioRenderer_Start(renderer_), AUDIOSTREAM_SUCCESS);
        ASSERT_TRUE(sa::pump(renderer_));
        auto caps = sa::captures();
        ASSERT_EQ(caps.size(), 1u);
        ASSERT_EQ(caps[0].bytes.size(), 960u * 2);
        int16_t first;
        std::memcpy(&first, caps[0].bytes.data(), 2);
        EXPECT_EQ(first, c.out);
        OH_AudioRenderer_Release(renderer_);
        renderer_ = nullptr;
    }
    // Volumes go from 0.0 to 1.0; anything above is refused and not clamped.
    make(48000, 1, true);
    EXPECT_EQ(OH_AudioRenderer_SetVolume(renderer_, 1.5f), AUDIOSTREAM_ERROR_INVALID_PARAM);
}

TEST_F(OHAudioStandinTest, TimestampCountsPlayedFramesBehindTheDeviceBuffer) {
    make(48000, 2, true);
    EXPECT_FALSE(sa::pump(renderer_)) << "not running yet";
    ASSERT_EQ(OH_AudioRenderer_Start(renderer_), AUDIOSTREAM_SUCCESS);
    EXPECT_EQ(position(), 0);
    for (int i = 1; i <= 5; i++) {
        ASSERT_TRUE(sa::pump(renderer_));
        // Two periods are taken to sit in the device buffer, so the position stays 0 after the
        // first and second pump, is 960 after the third and 2880 after the fifth.
        EXPECT_EQ(position(), std::max(0, i - 2) * 960) << "after " << i << " periods";
    }
    ASSERT_EQ(OH_AudioRenderer_Flush(renderer_), AUDIOSTREAM_SUCCESS);
    EXPECT_EQ(position(), 0) << "flush restarts";
    for (int i = 0; i < 3; i++) {
        sa::pump(renderer_);
    }
    // Three periods after the flush give (3 - 2) * 960 = 960: the frames written before it no
    // longer count.
    EXPECT_EQ(position(), 960);
    ASSERT_EQ(OH_AudioRenderer_Pause(renderer_), AUDIOSTREAM_SUCCESS);
    EXPECT_FALSE(sa::pump(renderer_)) << "paused";
    // A pause keeps the position, unlike flush and stop, which set it back to 0.
    EXPECT_EQ(position(), 960);
    ASSERT_EQ(OH_AudioRenderer_Stop(renderer_), AUDIOSTREAM_SUCCESS);
    EXPECT_EQ(position(), 0) << "stop restarts";
    int64_t frames = 0, ts = 0;
    // Only the monotonic clock is accepted as the time base.
    EXPECT_EQ(OH_AudioRenderer_GetTimestamp(renderer_, CLOCK_REALTIME, &frames, &ts), AUDIOSTREAM_ERROR_INVALID_PARAM);
}

TEST_F(OHAudioStandinTest, RealTimeTimestampNeverRunsAheadOfWhatWasWritten) {
    make(48000, 2);
    ASSERT_EQ(OH_AudioRenderer_Start(renderer_), AUDIOSTREAM_SUCCESS);
    int64_t last = 0;
    for (int i = 0; i < 20; i++) {
        std::this_thread::sleep_for(7ms);
        int64_t calls_before = source_.calls.load();
        int64_t p = position();
        EXPECT_GE(p, last) << "monotonic";
        // Written frames are at least what completed callbacks gave.
        EXPECT_LE(p, std::max<int64_t>(0, (source_.calls.load() + 1 - 2) * 960)) << calls_before;
        last = p;
    }
    // 20 waits of 7 ms span at least 140 ms, about seven periods, so some frames must have got
    // past the two buffered ones.
    EXPECT_GT(last, 0);
}

TEST_F(OHAudioStandinTest, PauseDoesNotWaitForTheCallbackInFlightAndNoneFollows) {
    make();
    // Set while the renderer is not started yet, so the very first callback is held.
    source_.hold = true;
    ASSERT_EQ(OH_AudioRenderer_Start(renderer_), AUDIOSTREAM_SUCCESS);
    ASSERT_TRUE(eventually([&] { return source_.in_flight.load() == 1; }));
    ASSERT_EQ(OH_AudioRenderer_Pause(renderer_), AUDIOSTREAM_SUCCESS);
    // Had pause waited for the callback, it could not have returned at all, because the hold is
    // lifted only after this check.
    EXPECT_EQ(source_.in_flight.load(), 1) << "pause returned while the callback still ran";
    release_hold();
    ASSERT_TRUE(eventually([&] { return source_.calls.load() == 1; }));
    // Four periods in which a renderer that ignored the pause would have called again.
    std::this_thread::sleep_for(80ms);
    EXPECT_EQ(source_.calls.load(), 1);
    ASSERT_EQ(OH_AudioRenderer_Start(renderer_), AUDIOSTREAM_SUCCESS);
    EXPECT_TRUE(eventually([&] { return source_.calls.load() >= 3; })) << "start resumes";
}

TEST_F(OHAudioStandinTest, StopAndReleaseWaitForTheCallbackInFlight) {
    for (bool release : {false, true}) {
        SCOPED_TRACE(release);
        sa::reset();
        // The source lives as long as the fixture, so its count has to be cleared for the second
        // round.
        source_.calls = 0;
        make();
        source_.hold = true;
        ASSERT_EQ(OH_AudioRenderer_Start(renderer_), AUDIOSTREAM_SUCCESS);
        ASSERT_TRUE(eventually([&] { return source_.in_flight.load() == 1; }));
        // Stop and Release block the test thread until the callback ends, so another thread has to
        // lift the hold.
        std::thread unblock([&] {
            std::this_thread::sleep_for(30ms);
            release_hold();
        });
        if (release) {
            ASSERT_EQ(OH_AudioRenderer_Release(renderer_), AUDIOSTREAM_SUCCESS);
            renderer_ = nullptr;
            EXPECT_EQ(sa::live_renderers(), 0);
        } else {
            ASSERT_EQ(OH_AudioRenderer_Stop(renderer_), AUDIOSTREAM_SUCCESS);
        }
        EXPECT_EQ(source_.in_flight.load(), 0) << "returned only after the callback";
        // Exactly the held callback ran: no second one slipped in between the end of the hold and
        // the stop.
        EXPECT_EQ(source_.calls.load(), 1);
        unblock.join();
        std::this_thread::sleep_for(60ms);
        EXPECT_EQ(source_.calls.load(), 1) << "none follows";
        // Only the stop round still has a renderer here; after the release round the pointer is
        // already null.
        if (renderer_) {
            OH_AudioRenderer_Release(renderer_);
            renderer_ = nullptr;
        }
    }
}

TEST_F(OHAudioStandinTest, PumpingARendererThatAnotherThreadReleasesIsRefusedNotCrashed) {
    sa::Settings settings = sa::settings();
    settings.capture_to_memory = false;
    sa::configure(settings);
    std::atomic<bool> done{false};
    std::atomic<int> pumped{0};
    // A test thread pumps whatever renderer is newest while the render
    // releases and remakes renderers, as a format change does.
    std::thread pumper([&] {
        while (!done) {
            if (sa::pump(sa::last_renderer())) {
                pumped++;
            }
        }
    });
    for (int i = 0; i < 300; i++) {
        make(48000, 2, true);
        ASSERT_EQ(OH_AudioRenderer_Start(renderer_), AUDIOSTREAM_SUCCESS);
        // The count adds up over the rounds, so by round i there have been at least i + 1
        // callbacks. It keeps the loop from running ahead of the pumping thread altogether.
        ASSERT_TRUE(eventually([&] { return source_.calls.load() > i; }));
        ASSERT_EQ(OH_AudioRenderer_Stop(renderer_), AUDIOSTREAM_SUCCESS);
        ASSERT_EQ(OH_AudioRenderer_Release(renderer_), AUDIOSTREAM_SUCCESS);
        renderer_ = nullptr;
    }
    done = true;
    pumper.join();
    // Each accepted pump runs exactly one callback and a refused one runs none, so the two counts
    // agree once the pumping thread is joined. A pump that reported success on a renderer already
    // released would break this.
    EXPECT_EQ(pumped.load(), source_.calls.load());
    EXPECT_FALSE(sa::pump(sa::last_renderer()));
}

TEST_F(OHAudioStandinTest, InterruptCanBeRaisedFromAnotherThread) {
    make();
    std::thread other([&] { sa::raise_interrupt(renderer_, AUDIOSTREAM_INTERRUPT_FORCE, AUDIOSTREAM_INTERRUPT_HINT_PAUSE); });
    other.join();
    // Checked right after the join without polling: raise_interrupt() has to deliver the callback
    // before it returns. The renderer was never started, so delivery does not depend on playback.
    EXPECT_EQ(source_.interrupts.load(), 1);
    EXPECT_EQ(source_.last_force.load(), AUDIOSTREAM_INTERRUPT_FORCE);
    EXPECT_EQ(source_.last_hint.load(), AUDIOSTREAM_INTERRUPT_HINT_PAUSE);
}

TEST_F(OHAudioStandinTest, WavFileHoldsWhatWasPlayed) {
    std::string path = ::testing::TempDir() + "ohaudio_standin_test.wav";
    // Removes a file left by an earlier run, so that the checks below cannot pass on old content.
    std::remove(path.c_str());
    sa::Settings s;
    s.wav_path = path;
    s.capture_to_memory = true;
    sa::configure(s);
    source_.value = -1234;
    make(44100, 1, true);
    ASSERT_EQ(OH_AudioRenderer_Start(renderer_), AUDIOSTREAM_SUCCESS);
    for (int i = 0; i < 4; i++) {
        ASSERT_TRUE(sa::pump(renderer_));
    }
    ASSERT_EQ(OH_AudioRenderer_Release(renderer_), AUDIOSTREAM_SUCCESS);
    renderer_ = nullptr;
    // Copied before the reset, which drops the captures along with the settings.
    std::vector<uint8_t> expected = sa::captures().at(0).bytes;
    sa::reset();  // closes the file
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Four periods of 882 mono samples are 7056 bytes, which makes a file of 7100 with its 44-byte
    // header.
    ASSERT_EQ(file.size(), 44 + expected.size());
    // Puts together a little-endian 32-bit value. The top byte is widened to unsigned first, since
    // shifting it as an int could reach the sign bit.
    auto le32 = [&](size_t at) { return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | uint32_t(file[at + 3]) << 24; };
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
    EXPECT_EQ(le32(24), 44100u);
    // In the header, the channel count is at byte 22, the sample rate at 24, the bits per sample
    // at 34 and the size of the audio data at 40.
    EXPECT_EQ(file[22], 1);
    EXPECT_EQ(file[34], 16);
    EXPECT_EQ(le32(40), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), file.begin() + 44));
    std::remove(path.c_str());
}

TEST_F(OHAudioStandinTest, MemoryCaptureIsOffUnlessAskedAndTheWavIsWrittenAsItPlays) {
    std::string path = ::testing::TempDir() + "ohaudio_standin_stream.wav";
    std::remove(path.c_str());
    sa::Settings s;
    s.wav_path = path;
    sa::configure(s);
    make(48000, 2, true);
    ASSERT_EQ(OH_AudioRenderer_Start(renderer_), AUDIOSTREAM_SUCCESS);
    // 60 periods of 20 ms: more than the second after which the header is rewritten.
    const size_t period_bytes = 960 * 2 * 2;
    for (int i = 0; i < 60; i++) {
        ASSERT_TRUE(sa::pump(renderer_));
    }
    // A renderer has its entry here even when its audio is not kept; the byte and callback totals
    // are counted all the same.
    auto caps = sa::captures();
    ASSERT_EQ(caps.size(), 1u);
    EXPECT_TRUE(caps[0].bytes.empty()) << "kept in memory without being asked";
    EXPECT_EQ(caps[0].played_bytes, static_cast<int64_t>(60 * period_bytes));
    EXPECT_EQ(caps[0].callbacks, 60);

    // Read while the renderer still plays: the file already holds the audio
    // and its header covers at least the first second.
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 50 periods of 3840 bytes are 192000 bytes, one second. The file is allowed to lag behind the
    // 230400 bytes played, as the last periods may not have been written out yet.
    ASSERT_GE(file.size(), 44 + 50 * period_bytes);
    auto le32 = [&](size_t at) { return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | uint32_t(file[at + 3]) << 24; };
    EXPECT_GE(le32(40), 50 * period_bytes);
    // The header may trail the audio but must never promise more than the file holds, or a reader
    // would run past its end.
    EXPECT_LE(le32(40), file.size() - 44);
    int16_t sample;
    std::memcpy(&sample, file.data() + 44, 2);
    EXPECT_EQ(sample, source_.value);
    std::remove(path.c_str());
}
