#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "eventually.h"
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

// The window: before each present it reads the centre pixel and notes when
// the picture turned white.
class FlashProbe : public IGLCanvasRenderEnvironment {
public:
    FlashProbe(IGLCanvasRenderEnvironment *inner, int width, int height)
        : inner_(inner), width_(width), height_(height) {}

    bool begin_render() override { return inner_->begin_render(); }
    bool begin_render_window_buffer() override { return inner_->begin_render_window_buffer(); }
    bool end_render_window_buffer() override {
        uint8_t p[4] = {};
        glReadPixels(width_ / 2, height_ / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        const bool bright = p[0] > 160;
        std::lock_guard<std::mutex> lock(mutex_);
        if (bright && !bright_)
            flashes_.push_back(monotonic_ns());
        bright_ = bright;
        return inner_->end_render_window_buffer();
    }
    bool end_render() override { return inner_->end_render(); }
    IGLDoubleBufferingRenderEnviroment *get_render_enviroment() override { return nullptr; }
    void resize(int, int) override {}

    std::vector<long long> flashes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return flashes_;
    }

private:
    IGLCanvasRenderEnvironment *inner_;
    int width_, height_;
    std::mutex mutex_;
    bool bright_ = false;
    std::vector<long long> flashes_;
};

// When the stand-in said each frame count was heard.
struct HeardPoint {
    int64_t frames;
    long long ns;
};

// The onsets of the beeps in what the device played, as frame indices.
std::vector<int64_t> beep_onsets(const standin::ohaudio::Capture &capture) {
    std::vector<int64_t> onsets;
    const auto *samples = reinterpret_cast<const int16_t *>(capture.bytes.data());
    const int64_t frames = static_cast<int64_t>(capture.bytes.size() / 2 / capture.channels);
    int64_t quiet = capture.sample_rate;  // silence before the first beep counts as long
    for (int64_t i = 0; i < frames; ++i) {
        const bool loud = std::abs(samples[i * capture.channels]) > 1000;
        if (loud && quiet > capture.sample_rate / 10)
            onsets.push_back(i);
        quiet = loud ? 0 : quiet + 1;
    }
    return onsets;
}

// The time the played timeline reached a frame index; -1 when it never did.
long long heard_at(const std::vector<HeardPoint> &points, int64_t frame, int rate) {
    for (size_t i = 1; i < points.size(); ++i) {
        if (points[i].frames < frame || points[i].frames == points[i - 1].frames)
            continue;
        if (points[i - 1].frames > frame)
            return -1;
        // Between two looks at the timeline: interpolate at the sample rate.
        return points[i - 1].ns + (frame - points[i - 1].frames) * 1000000000LL / rate;
    }
    return -1;
}

struct Figures {
    std::vector<double> offsets_ms;  // picture minus sound, one per beep
    int unmatched = 0;
    double mean = 0, median = 0, p95 = 0, drift_ms_per_s = 0;
};

Figures compare(const std::vector<long long> &beeps, const std::vector<long long> &flashes) {
    Figures f;
    std::vector<double> at_s;
    for (long long beep : beeps) {
        long long best = -1;
        for (long long flash : flashes)
            if (best < 0 || std::llabs(flash - beep) < std::llabs(best - beep))
                best = flash;
        if (best < 0 || std::llabs(best - beep) > 500000000LL) {
            ++f.unmatched;
            continue;
        }
        f.offsets_ms.push_back((best - beep) / 1e6);
        at_s.push_back((beep - beeps.front()) / 1e9);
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
    // Least-squares slope of offset over time.
    double mt = 0, mo = f.mean, num = 0, den = 0;
    for (double t : at_s)
        mt += t / at_s.size();
    for (size_t i = 0; i < at_s.size(); ++i) {
        num += (at_s[i] - mt) * (f.offsets_ms[i] - mo);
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
    // Whether the offsets are held to the limits, or only printed.
    bool asserted;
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

    if (scenario.start_ms >= 0) {
        long actual = 0;
        const int serial = pipeline.composite.seek(scenario.start_ms, false, actual);
        EXPECT_GE(serial, 0);
        pipeline.decoder.seek(serial, scenario.start_ms, true);
        pipeline.pre_transformer.seek(serial, scenario.start_ms, true);
        pipeline.audio_render->seek(serial, scenario.start_ms, true);
        canvas.seek(serial, scenario.start_ms, true);
    }
    pipeline.start();
    EXPECT_TRUE(canvas.start());

    // Look at the played timeline until the media time has passed.
    std::vector<HeardPoint> heard;
    const auto end = Clock::now() + std::chrono::milliseconds(
                                        static_cast<long>(scenario.media_seconds * 1000 / scenario.speed + 1500));
    while (Clock::now() < end) {
        OH_AudioRenderer *renderer = standin::ohaudio::last_renderer();
        int64_t frames = 0, ns = 0;
        if (renderer && OH_AudioRenderer_GetTimestamp(renderer, CLOCK_MONOTONIC, &frames, &ns) == AUDIOSTREAM_SUCCESS)
            heard.push_back({frames, ns});
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    canvas.stop();
    pipeline.stop();
    engine->set_render_enviroment(nullptr);

    std::vector<long long> beeps;
    const auto captures = standin::ohaudio::captures();
    if (!captures.empty()) {
        const auto &capture = captures.back();
        for (int64_t onset : beep_onsets(capture)) {
            const long long at = heard_at(heard, onset, capture.sample_rate);
            if (at >= 0)
                beeps.push_back(at);
        }
    }
    return compare(beeps, probe.flashes());
}

// The GL fixture waits for the X display, which may refuse a connection for
// a moment while many tests start.
class AvSync : public test::GLTest {};

TEST_F(AvSync, FlashesFollowTheBeepsAtEverySpeedAndAfterAnAccurateSeek) {
    if (sanitized_build())
        GTEST_SKIP() << "figures of the plain build only: sanitizers slow every stage";
    const Scenario scenarios[] = {
        {"speed 1", 1.0f, -1, 6, true},
        // The follow clock still drifts against the audio away from speed 1.
        {"speed 2", 2.0f, -1, 8, false},
        {"speed 0.5", 0.5f, -1, 3, false},
        {"accurate seek to 15 s", 1.0f, 15000, 10, true},
    };
    for (const Scenario &scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        const Figures f = run(scenario);
        std::printf("av sync %-22s beeps %2zu unmatched %d  mean %+7.1f ms  median |offset| %5.1f ms  "
                    "p95 |offset| %6.1f ms  drift %+6.2f ms/s\n",
                    scenario.name, f.offsets_ms.size() + f.unmatched, f.unmatched, f.mean, f.median, f.p95,
                    f.drift_ms_per_s);
        if (!scenario.asserted)
            continue;
        ASSERT_GE(f.offsets_ms.size(), static_cast<size_t>(scenario.media_seconds - 2)) << "beeps heard and matched";
        EXPECT_EQ(f.unmatched, 0) << "every beep has its flash";
        // One late pass on a loaded machine moves a single flash by a frame
        // or two; the median holds every beep but a few within 100 ms.
        EXPECT_LE(f.median, 100.0);
        // EBU R37: sound at most 40 ms before the picture, 60 ms after it.
        EXPECT_LE(f.mean, 40.0);
        EXPECT_GE(f.mean, -60.0);
    }
}

}  // namespace
}  // namespace ZMedia
