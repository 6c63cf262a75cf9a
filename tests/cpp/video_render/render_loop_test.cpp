/*
 * Runs the render thread against a hand-filled FrameSource and an off-screen canvas, and checks
 * pausing, redrawing, stopping and window changes. The test thread pushes YUV frames, the render
 * thread takes, draws and presents them, and SharedCanvas keeps the presented picture under a lock
 * for the test thread to compare. Because the two threads run freely, the tests poll with
 * eventually instead of expecting a picture at once. The colour at the view's centre tells which
 * frame was drawn last.
 */
#include <gtest/gtest.h>

#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "eventually.h"
#include "frame_source.h"
#include "module/clock/sync_clock_manager.h"
#include "module/render/video/canvas_render.h"
#include "module/render/video/engine/gl_canvas_render_engine.h"
#include "module/render/video/engine/video_render_node_builder.h"
#include "module/render/video/video_sub_render2.h"
#include "notify_recorder.h"
#include "video_gl_support.h"

namespace ZMedia {
namespace {

using Frame = test::FrameSource::Frame;

// CPU time of all threads in the process, so a render thread that spins shows up, while the
// sleeping test thread adds next to nothing.
double process_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// A canvas whose presents and picture another thread may read.
class SharedCanvas : public test::CapturingCanvas {
public:
    using CapturingCanvas::CapturingCanvas;
    // Holds the lock over capture and count together, so a reader who sees the new count also
    // finds the new picture.
    bool end_render_window_buffer() override {
        std::lock_guard<std::mutex> lock(mutex_);
        bool done = CapturingCanvas::end_render_window_buffer();
        ++count_;
        return done;
    }
    int count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return count_;
    }
    // Black before the first present.
    test::Rgba pixel(int x, int y) {
        std::lock_guard<std::mutex> lock(mutex_);
        return count_ > 0 ? last().at(x, y) : test::Rgba{0, 0, 0, 255};
    }

private:
    std::mutex mutex_;
    int count_ = 0;
};

// Limited-range samples. With the BT.709 weights of reference_rgb green becomes about (0, 216, 0),
// blue about (0, 15, 255) and white 255 in each channel, far enough apart for a tolerance of 3.
constexpr test::Yuv kGreen{145, 54, 34};
constexpr test::Yuv kBlue{41, 240, 110};
constexpr test::Yuv kWhite{235, 128, 128};

// The player's render thread drawing 1080p frames through the whole chain
// into an off-screen view of 1920 by 1080.
class RenderLoopTest : public test::GLTest {
protected:
    static constexpr int kWidth = 1920, kHeight = 1080;

    void SetUp() override {
        test::GLTest::SetUp();
        // The shared context is not made current on this thread: drawing happens on the render
        // thread, in the canvas's own context.
        context_ = std::make_unique<test::GLPassContext>(&log_, 8, false);
        ASSERT_TRUE(context_->ok());
        green_ = test::make_yuv_frame(&log_, AV_PIX_FMT_YUV420P, kWidth, kHeight, 64,
                                      [](int, int) { return kGreen; });
        blue_ = test::make_yuv_frame(&log_, AV_PIX_FMT_YUV420P, kWidth, kHeight, 64,
                                     [](int, int) { return kBlue; });
        white_ = test::make_yuv_frame(&log_, AV_PIX_FMT_YUV420P, kWidth, kHeight, 64,
                                      [](int, int) { return kWhite; });
        engine_ = new GLCanvasRenderEngine(&context_->pool(), &log_);
        GLCanvasVideoRenderNode *node = build_video_render_node(engine_, &context_->pool(), &recorder_, &log_);
        ASSERT_NE(node, nullptr);
        render_ = std::make_unique<CanvasRender>(engine_, &clocks_, false, &log_);
        render_->add_video_sub_render(VideoSubRenderFactory::create_video_sub_render(&clocks_, node, &log_));
        ASSERT_TRUE(render_->set_video_decode_operation(&source_));
        engine_->set_render_enviroment(use_canvas());
        render_->update_render_view_size(kHeight, kWidth);
    }
    // Runs even when an assertion in SetUp failed, hence the null check. The render must be
    // stopped and gone before context_ destroys the pool's textures that it draws with.
    void TearDown() override {
        if (render_)
            render_->stop();
        render_.reset();
        context_.reset();
        test::GLTest::TearDown();
    }

    // Older canvases stay alive, because the render thread may still use one while the engine
    // changes over. Growing the vectors moves only the smart pointers, so the raw pointers already
    // handed out stay valid.
    SharedCanvas *use_canvas() {
        pbuffers_.push_back(std::make_unique<test::PbufferCanvas>(&log_, context_->share_context(), kWidth, kHeight));
        canvases_.push_back(std::make_unique<SharedCanvas>(pbuffers_.back().get(), kWidth, kHeight));
        return canvases_.back().get();
    }
    SharedCanvas *canvas() { return canvases_.back().get(); }
    bool shows(test::Yuv yuv) {
        const test::Expected e = test::reference_rgb(yuv, false, false);
        const test::Rgba p = canvas()->pixel(kWidth / 2, kHeight / 2);
        return std::abs(p.r - e.r) <= 3 && std::abs(p.g - e.g) <= 3 && std::abs(p.b - e.b) <= 3;
    }

    std::unique_ptr<test::GLPassContext> context_;
    std::unique_ptr<VideoFrame> green_, blue_, white_;
    std::vector<std::unique_ptr<test::PbufferCanvas>> pbuffers_;
    std::vector<std::unique_ptr<SharedCanvas>> canvases_;
    test::FrameSource source_{&log_, 8};
    test::NotifyRecorder recorder_;
    SyncClockManager clocks_{&log_};
    GLCanvasRenderEngine *engine_ = nullptr;
    std::unique_ptr<CanvasRender> render_;
};

TEST_F(RenderLoopTest, PausedKeepsThePictureTakesNoFrameAndCostsLittleAfterALateFrame) {
    ASSERT_TRUE(render_->start());
    ASSERT_TRUE(source_.push({1000, 0, WRAPPER_FLAG_DATA, 0, 0, 25, false, 0, 0, green_->frame()}));
    ASSERT_TRUE(test::eventually([&] { return canvas()->count() > 0 && shows(kGreen); }));
    // Past its due time: drawn late (or dropped), which leaves the last wait at 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    ASSERT_TRUE(source_.push({1000, 40, WRAPPER_FLAG_DATA, 0, 0, 25, false, 0, 0, blue_->frame()}));
    ASSERT_TRUE(test::eventually([&] { return source_.queued() == 0; }));
    ASSERT_TRUE(render_->pause());
    // A pass in flight when pause came may still finish: wait until no
    // present came for a while.
    int presents = -1;
    // Starting from -1 makes the first round run. The loop ends once two counts 200 ms apart
    // agree, or after 25 rounds, about 5 seconds.
    for (int i = 0; i < 25 && presents != canvas()->count(); ++i) {
        presents = canvas()->count();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(source_.push({1000, 80, WRAPPER_FLAG_DATA, 0, 0, 25, false, 0, 0, blue_->frame()}));
    const double cpu = process_cpu_seconds();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_LE(process_cpu_seconds() - cpu, 0.1) << "5 % of a core over 2 s";
    EXPECT_EQ(canvas()->count(), presents) << "nothing changed: nothing redrawn";
    EXPECT_EQ(source_.queued(), 1) << "no frame taken while paused";

    // A screenshot while paused, then a new window: each redraws the kept frame.
    VideoTransformParams params(&log_);
    params.shoot_video_once(false);
    render_->update_video_transform_params(&params);
    ASSERT_TRUE(test::eventually([&] { return recorder_.of(NOTIFY_SHOOT_VIDEO_SUCCESS).size() == 1; }));
    engine_->set_render_enviroment(use_canvas());
    // The new canvas counts from 0, so a count of 1 is a redraw made after the switch.
    ASSERT_TRUE(test::eventually([&] { return canvas()->count() == 1; }));
    // Blue is accepted too, since the late frame may have been either drawn or dropped.
    EXPECT_TRUE(shows(kGreen) || shows(kBlue)) << "the kept frame in the new window";

    // Resumed, the frame queued while paused is long overdue; the next one shows.
    render_->resume();
    ASSERT_TRUE(test::eventually([&] { return source_.queued() == 0; }));
    // A new serial: due at once however slow the machine is.
    ASSERT_TRUE(source_.push({1001, 120, WRAPPER_FLAG_DATA, 0, 0, 25, false, 0, 0, white_->frame()}));
    ASSERT_TRUE(test::eventually([&] { return source_.queued() == 0 && shows(kWhite); }));
    // Timed from the call of stop to its return, so a render thread that is slow to notice the
    // request fails the test.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(render_->stop());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
    EXPECT_FALSE(render_->is_start());
}

TEST_F(RenderLoopTest, WindowsReplacedWhilePlayingShowTheFramesWithoutTakingTextures) {
    ASSERT_TRUE(render_->start());
    // Each frame opens a serial of its own, so it is due at once however
    // long the draws take on a loaded machine.
    int serial = 1000;
    int in_use = -1;
    for (int window = 0; window < 3; ++window) {
        SCOPED_TRACE("window " + std::to_string(window));
        if (window > 0)
            engine_->set_render_enviroment(use_canvas());
        // The last frame shown in one window is blue and the first pushed in the next is green, so
        // an old frame drawn again cannot pass for the new one.
        for (VideoFrame *frame : {green_.get(), blue_.get()}) {
            ASSERT_TRUE(source_.push({serial++, 0, WRAPPER_FLAG_DATA, 0, 0, 25, false, 0, 0, frame->frame()}));
            const test::Yuv want = frame == green_.get() ? kGreen : kBlue;
            EXPECT_TRUE(test::eventually([&] { return source_.queued() == 0 && shows(want); }));
        }
        // Taken once, after the first window has shown both frames and the passes hold the
        // textures they keep. Later windows must come out at the same number.
        if (in_use < 0)
            in_use = context_->in_use();
        EXPECT_EQ(context_->in_use(), in_use);
    }
}

}  // namespace
}  // namespace ZMedia
