#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "local_pipeline.h"
#include "module/render/video/canvas_render.h"
#include "module/render/video/engine/gl_canvas_render_engine.h"
#include "module/render/video/engine/video_render_node_builder.h"
#include "module/render/video/video_sub_render2.h"
#include "ohaudio/ohaudio_standin.h"
#include "test_env.h"
#include "video_gl_support.h"

namespace ZMedia {
namespace {

using Clock = std::chrono::steady_clock;

long long monotonic_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// One picture put on the window: when, how far the device had played by
// then (frames of what it captured; -1 before it ran), and whether it was
// the white frame.
struct Present {
    long long ns;
    int64_t heard_frames;
    bool bright;
};

// How far the device has played now, in frames of its capture.
int64_t heard_frames_now() {
    OH_AudioRenderer *renderer = standin::ohaudio::last_renderer();
    int64_t frames = 0, ns = 0;
    if (!renderer || OH_AudioRenderer_GetTimestamp(renderer, CLOCK_MONOTONIC, &frames, &ns) != AUDIOSTREAM_SUCCESS)
        return -1;
    return frames;
}

// The window: before each present it reads the centre pixel and asks the
// device how far it has played, at the same moment.
class FlashProbe : public IGLCanvasRenderEnvironment {
public:
    FlashProbe(IGLCanvasRenderEnvironment *inner, int width, int height)
        : inner_(inner), width_(width), height_(height) {}

    bool begin_render() override { return inner_->begin_render(); }
    bool begin_render_window_buffer() override { return inner_->begin_render_window_buffer(); }
    bool end_render_window_buffer() override {
        uint8_t p[4] = {};
        glReadPixels(width_ / 2, height_ / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        const Present present{monotonic_ns(), heard_frames_now(), p[0] > 160};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            presents_.push_back(present);
        }
        return inner_->end_render_window_buffer();
    }
    bool end_render() override { return inner_->end_render(); }
    IGLDoubleBufferingRenderEnviroment *get_render_enviroment() override { return nullptr; }
    void resize(int, int) override {}

    std::vector<Present> presents() {
        std::lock_guard<std::mutex> lock(mutex_);
        return presents_;
    }

private:
    IGLCanvasRenderEnvironment *inner_;
    int width_, height_;
    std::mutex mutex_;
    std::vector<Present> presents_;
};

// The beeps in what the device played: the energy centre of each, as a
// frame index. Stretching smears a beep over tens of ms (at 0.5 its first
// sound comes ~60 ms early), so its centre, not its onset, is where it is.
std::vector<double> beep_centres(const standin::ohaudio::Capture &capture) {
    std::vector<double> centres;
    const auto *samples = reinterpret_cast<const int16_t *>(capture.bytes.data());
    const int64_t frames = static_cast<int64_t>(capture.bytes.size() / 2 / capture.channels);
    const int64_t window = capture.sample_rate / 5;  // the longest smear and then some, less than the gap
    int64_t quiet = capture.sample_rate;             // silence before the first beep counts as long
    for (int64_t i = 0; i < frames; ++i) {
        const bool loud = std::abs(samples[i * capture.channels]) > 1000;
        if (loud && quiet > capture.sample_rate / 10) {
            double energy = 0, weighted = 0;
            for (int64_t k = i; k < std::min(frames, i + window); ++k) {
                const double e = static_cast<double>(samples[k * capture.channels]) * samples[k * capture.channels];
                energy += e;
                weighted += e * k;
            }
            centres.push_back(weighted / energy);
        }
        quiet = loud ? 0 : quiet + 1;
    }
    return centres;
}

// One beep: how far past the beep's centre the device had played at the
// middle of its flash (negative: the flash came first); whether the machine
// stalled the render thread around it.
struct BeepResult {
    bool matched = false;
    double offset_ms = 0;
    bool stalled = false;
    double at_s = 0;
};

struct Figures {
    std::vector<BeepResult> beeps;
    // Over the beeps judged (matched, not stalled).
    std::vector<double> offsets_ms;
    int unmatched = 0, stalled = 0;
    double mean = 0, median = 0, p95 = 0, max = 0, drift_ms_per_s = 0;
};

// Pictures come at least every frame's real duration; a gap longer than that
// by this much means the thread did not run (or its frames were dropped as
// too late), which a loaded machine can do to any thread.
constexpr double kStallMs = 100.0;
// A flash farther than this from a beep belongs to another beep.
constexpr double kMatchMs = 400.0;

bool stalled_around(const std::vector<Present> &presents, double beep, double rate, double frame_ms) {
    const int64_t window = static_cast<int64_t>(rate * 0.2);
    for (size_t i = 1; i < presents.size(); ++i) {
        const Present &a = presents[i - 1], &b = presents[i];
        if (a.heard_frames < 0 || b.heard_frames < beep - window || a.heard_frames > beep + window)
            continue;
        if ((b.ns - a.ns) / 1e6 > frame_ms + kStallMs)
            return true;
    }
    return false;
}

Figures compare(const std::vector<double> &beeps, const std::vector<Present> &presents, int rate, float speed) {
    Figures f;
    std::vector<const Present *> flashes;
    for (size_t i = 0; i < presents.size(); ++i)
        if (presents[i].bright && (i == 0 || !presents[i - 1].bright) && presents[i].heard_frames >= 0)
            flashes.push_back(&presents[i]);
    if (flashes.empty())
        return f;
    const double frame_ms = 1000.0 / 30 / speed;
    // Beeps heard after the last picture have no flash to look for.
    const double last_seen = presents.back().heard_frames - kMatchMs * rate / 1000;
    // The first picture of a play is shown as soon as it is there, sound or
    // not: the beep at the start is not a measure of the sync.
    for (size_t k = 1; k < beeps.size() && beeps[k] < last_seen; ++k) {
        BeepResult beep;
        beep.at_s = (beeps[k] - beeps.front()) / rate;
        for (const Present *flash : flashes) {
            const double offset = (flash->heard_frames - beeps[k]) * 1000.0 / rate + frame_ms / 2;
            if (std::fabs(offset) <= kMatchMs && (!beep.matched || std::fabs(offset) < std::fabs(beep.offset_ms))) {
                beep.matched = true;
                beep.offset_ms = offset;
            }
        }
        beep.stalled = stalled_around(presents, beeps[k], rate, frame_ms);
        f.beeps.push_back(beep);
    }
    std::vector<double> at_s;
    for (const BeepResult &beep : f.beeps) {
        if (beep.stalled) {
            ++f.stalled;
        } else if (!beep.matched) {
            ++f.unmatched;
        } else {
            f.offsets_ms.push_back(beep.offset_ms);
            at_s.push_back(beep.at_s);
        }
    }
    if (f.offsets_ms.empty())
        return f;
    for (double o : f.offsets_ms)
        f.mean += o / f.offsets_ms.size();
    std::vector<double> sorted;
    for (double o : f.offsets_ms)
        sorted.push_back(std::fabs(o));
    std::sort(sorted.begin(), sorted.end());
    f.median = sorted[sorted.size() / 2];
    f.p95 = sorted[std::min(sorted.size() - 1, static_cast<size_t>(std::ceil(sorted.size() * 0.95)) - 1)];
    f.max = sorted.back();
    // Least-squares slope of offset over time.
    double mt = 0, num = 0, den = 0;
    for (double t : at_s)
        mt += t / at_s.size();
    for (size_t i = 0; i < at_s.size(); ++i) {
        num += (at_s[i] - mt) * (f.offsets_ms[i] - f.mean);
        den += (at_s[i] - mt) * (at_s[i] - mt);
    }
    f.drift_ms_per_s = den > 0 ? num / den : 0;
    return f;
}

bool sanitized_build() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#else
    return false;
#endif
}

struct Scenario {
    const char *name;
    float speed;
    long start_ms;  // an accurate seek before playing, -1 for none
    int media_seconds;
};

// One run: the stages wired as a prepare wires them, the render thread on
// a 640 by 360 off-screen window, the device on the stand-in.
Figures run(const Scenario &scenario) {
    standin::ohaudio::reset();
    standin::ohaudio::Settings device;
    device.capture_to_memory = true;
    standin::ohaudio::configure(device);
    test::LocalPipeline::Options options;
    options.audio_render = true;
    test::LocalPipeline pipeline(test::fixture("render_av_sync_30s.mp4"), options);
    pipeline.params.set_speed(scenario.speed);
    pipeline.clocks.set_speed(scenario.speed);
    EXPECT_TRUE(pipeline.open());

    constexpr int kWidth = 640, kHeight = 360;
    test::GLPassContext context(&pipeline.log, options.video_frames, false);
    if (!context.ok()) {
        ADD_FAILURE() << "no GL context";
        return {};
    }
    test::PbufferCanvas surface(&pipeline.log, context.share_context(), kWidth, kHeight);
    FlashProbe probe(&surface, kWidth, kHeight);
    auto *engine = new GLCanvasRenderEngine(&context.pool(), &pipeline.log);
    GLCanvasVideoRenderNode *node = build_video_render_node(engine, &context.pool(), nullptr, &pipeline.log);
    CanvasRender canvas(engine, &pipeline.clocks, false, &pipeline.log);
    canvas.add_video_sub_render(VideoSubRenderFactory::create_video_sub_render(&pipeline.clocks, node, &pipeline.log));
    EXPECT_TRUE(canvas.set_video_decode_operation(&pipeline.decoder));
    engine->set_render_enviroment(&probe);
    canvas.update_render_view_size(kHeight, kWidth);

    // As a prepare does: every stage gets the input's serial and position 0,
    // or the serial and position of the seek to the start position.
    int serial = pipeline.composite.get_serial();
    long position = 0;
    const bool accurate = scenario.start_ms >= 0;
    if (accurate) {
        long actual = 0;
        serial = pipeline.composite.seek(scenario.start_ms, false, actual);
        EXPECT_GE(serial, 0);
        position = scenario.start_ms;
    }
    pipeline.decoder.seek(serial, position, accurate);
    pipeline.pre_transformer.seek(serial, position, accurate);
    pipeline.audio_render->seek(serial, position, accurate);
    canvas.seek(serial, position, accurate);
    pipeline.start();
    EXPECT_TRUE(canvas.start());

    std::this_thread::sleep_for(
        std::chrono::milliseconds(static_cast<long>(scenario.media_seconds * 1000 / scenario.speed + 1500)));
    canvas.stop();
    pipeline.stop();
    engine->set_render_enviroment(nullptr);

    const auto captures = standin::ohaudio::captures();
    if (captures.empty()) {
        ADD_FAILURE() << "nothing played";
        return {};
    }
    const auto &capture = captures.back();
    return compare(beep_centres(capture), probe.presents(), capture.sample_rate, scenario.speed);
}

// The GL fixture waits for the X display, which may refuse a connection for
// a moment while many tests start.
class AvSync : public test::GLTest {};

// Offsets are read on the device's own timeline (how far it had played when
// the flash was put on the window), so no sleep of the test counts. Beeps
// around which the render thread stalled are printed but not judged; they
// may not be the most.
TEST_F(AvSync, EveryBeepHasItsFlashAtEverySpeedAndAfterAnAccurateSeek) {
    if (sanitized_build())
        GTEST_SKIP() << "figures of the plain build only: sanitizers slow every stage";
    const Scenario scenarios[] = {
        {"speed 1", 1.0f, -1, 6},
        {"speed 2", 2.0f, -1, 8},
        {"speed 0.5", 0.5f, -1, 4},
        {"accurate seek to 15 s", 1.0f, 15000, 10},
    };
    for (const Scenario &scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        const Figures f = run(scenario);
        std::printf("av sync %-22s beeps %2zu stalled %d unmatched %d  mean %+7.1f ms  median |offset| %5.1f ms  "
                    "p95 %6.1f ms  max %6.1f ms  drift %+6.2f ms/s\n",
                    scenario.name, f.beeps.size(), f.stalled, f.unmatched, f.mean, f.median, f.p95, f.max,
                    f.drift_ms_per_s);
        for (size_t i = 0; i < f.beeps.size(); ++i) {
            const BeepResult &beep = f.beeps[i];
            if (!beep.matched) {
                std::printf("  beep %zu: no flash%s\n", i, beep.stalled ? " (stalled)" : "");
            } else if (beep.stalled || std::fabs(beep.offset_ms) > 100.0) {
                std::printf("  beep %zu: %+.1f ms%s\n", i, beep.offset_ms, beep.stalled ? " (stalled)" : "");
            }
        }
        ASSERT_GE(f.beeps.size(), static_cast<size_t>(scenario.media_seconds - 2)) << "beeps heard after the first";
        EXPECT_LE(static_cast<size_t>(f.stalled) * 2, f.beeps.size()) << "the render thread stalled around most beeps";
        EXPECT_EQ(f.unmatched, 0) << "every beep has its flash";
        for (const BeepResult &beep : f.beeps) {
            if (beep.matched && !beep.stalled) {
                EXPECT_LE(std::fabs(beep.offset_ms), 100.0) << "beep at " << beep.at_s << " s";
            }
        }
        // EBU R37: sound at most 40 ms before the picture, 60 ms after it.
        EXPECT_LE(f.mean, 40.0);
        EXPECT_GE(f.mean, -60.0);
    }
}

}  // namespace
}  // namespace ZMedia
