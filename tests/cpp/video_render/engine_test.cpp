/*
 * Runs the render engine with its node and passes on off-screen canvases and checks the picture
 * shown, the screenshots and the video data. A test hands a frame to node_ and settings to
 * engine_, then calls render(). The CapturingCanvas keeps what was presented, and the
 * NotifyRecorder keeps the notifications with their bytes. Frames are passed as raw pointers, so a
 * test keeps each one alive until its last render. Two tests leave the fixture's canvases aside:
 * one runs the screenshot pass alone, the other draws into real windows.
 */
#include <gtest/gtest.h>

#include <libyuv.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "common/transform/video_transform_params.h"
#include "common/utils/jpeg_utils.h"
#include "gl_test_support.h"
#include "harmony/module/utils/renderenviroment/harmony_canvas_render_environment.h"
#include "module/render/video/engine/gl_canvas_render_engine.h"
#include "module/render/video/engine/video_render_node_builder.h"
#include "module/render/video/pass/gl_shoot_video_render_node_pass.h"
#include "native_window/oh_native_window.h"
#include "notify_recorder.h"
#include "stb_image.h"
#include "video_gl_support.h"
#include "x_test_window.h"

namespace ZMedia {
namespace {

using test::Image;
using test::Rgba;
using test::Yuv;

// Y, U, V in limited range, where luma runs from 16 to 235 and 128 is neutral chroma. kWhite is
// therefore exact white.
constexpr Yuv kBlue{41, 240, 110};
constexpr Yuv kGreen{145, 54, 34};
constexpr Yuv kWhite{235, 128, 128};

// Big blocks: a white top-left quarter, blue left half, green right half.
Yuv block_sample(int x, int y, int width, int height) {
    // White is tested first because its quarter lies inside the blue half. At 64 by 36, white
    // covers x below 16 with y below 9, blue the rest up to x = 31, and green starts at x = 32.
    if (x < width / 4 && y < height / 4)
        return kWhite;
    return x < width / 2 ? kBlue : kGreen;
}

Rgba expected_rgba(Yuv yuv) {
    // Frames here are BT.709 limited (unspecified colour space and range).
    test::Expected e = test::reference_rgb(yuv, false, false);
    return {static_cast<uint8_t>(std::lround(e.r)), static_cast<uint8_t>(std::lround(e.g)),
            static_cast<uint8_t>(std::lround(e.b)), 255};
}

// Peak signal-to-noise ratio in dB over a's length, so b must be at least as long and a must not
// be empty. A uniform error of 8 gives a mean square of 64 and about 30.1 dB, close to the limit
// the screenshot test uses.
double psnr(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    const double mse = sum / a.size();
    // Equal inputs would divide by zero, so they get a fixed high score instead.
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// The player's engine, node and passes drawing into an off-screen canvas.
class EngineTest : public test::GLTest {
protected:
    void SetUp() override {
        // The base fixture comes first, then the context, because the engine and the node take the
        // pool that lives in the context.
        test::GLTest::SetUp();
        context_ = std::make_unique<test::GLPassContext>(&log_, 6, false);
        ASSERT_TRUE(context_->ok());
        engine_ = std::make_unique<GLCanvasRenderEngine>(&context_->pool(), &log_);
        // The recorder is handed over as the listener here, which is how the passes' notifications
        // reach the tests.
        node_ = build_video_render_node(engine_.get(), &context_->pool(), &recorder_, &log_);
        ASSERT_NE(node_, nullptr);
    }
    void TearDown() override {
        // The engine was built on the context's pool, so it lets go of its resources and is
        // destroyed before context_ is.
        engine_->clear_resource();
        engine_.reset();
        canvases_.clear();
        context_.reset();
        test::GLTest::TearDown();
    }

    // Gives the engine a new off-screen canvas and returns the wrapper that captures its presents.
    // The vectors keep earlier canvases alive, so a test can call this again to change the view
    // size in mid-run.
    test::CapturingCanvas *use_canvas(int width, int height) {
        canvases_.push_back(std::make_unique<test::PbufferCanvas>(&log_, context_->share_context(), width, height));
        capturing_.push_back(std::make_unique<test::CapturingCanvas>(canvases_.back().get(), width, height));
        engine_->set_render_enviroment(capturing_.back().get());
        // The engine takes height before width. Swapping them would give a portrait view for a
        // landscape canvas.
        engine_->update_render_view_size(height, width);
        return capturing_.back().get();
    }

    std::unique_ptr<VideoFrame> block_frame(int width, int height) {
        // The sizes are captured by value, so the sampler places its blocks in proportion to this
        // frame.
        return test::make_yuv_frame(&log_, AV_PIX_FMT_YUV420P, width, height, 32,
                                    [=](int x, int y) { return block_sample(x, y, width, height); });
    }

    std::unique_ptr<test::GLPassContext> context_;
    test::NotifyRecorder recorder_;
    std::unique_ptr<GLCanvasRenderEngine> engine_;
    GLCanvasVideoRenderNode *node_ = nullptr;
    std::vector<std::unique_ptr<test::PbufferCanvas>> canvases_;
    std::vector<std::unique_ptr<test::CapturingCanvas>> capturing_;
};

TEST_F(EngineTest, WithoutAWindowNothingIsDrawn) {
    auto frame = block_frame(64, 36);
    // The node has a picture, so the missing canvas alone must make render() return false.
    node_->update(frame.get());
    EXPECT_FALSE(engine_->is_valid());
    EXPECT_FALSE(engine_->render());
    EXPECT_EQ(build_video_render_node(engine_.get(), &context_->pool(), nullptr, &log_), nullptr)
        << "one node per name";
}

TEST_F(EngineTest, TheChainDrawsTheFittedPictureIntoTheWholeView) {
    // A 64 by 48 frame in a 108 row view is scaled to 144 by 108. That leaves (192 - 144) / 2 = 24
    // columns on each side, so the picture spans columns 24 to 167.
    test::CapturingCanvas *canvas = use_canvas(192, 108);
    auto frame = block_frame(64, 48);
    node_->update(frame.get());
    ASSERT_TRUE(engine_->render());
    ASSERT_EQ(canvas->presents(), 1);
    const Image &shown = canvas->last();
    EXPECT_EQ(shown.width, 192) << "the size command's (height, width) gives a 192 by 108 view";
    // 4:3 in 16:9: bars of 24 columns on each side.
    const std::vector<int> box = shown.bounding_box();
    EXPECT_NEAR(box[0], 24, 1);
    EXPECT_NEAR(box[2], 167, 1);
    // Column 30 is 6 columns into the picture, which is about x = 2, y = 2 in the frame and so
    // white. Column 150 maps to x = 56, deep in the green half. Both points keep clear of block
    // edges, where scaling blends colours.
    const Rgba white = shown.at(30, 5), green = shown.at(150, 100);
    EXPECT_NEAR(white.r, expected_rgba(kWhite).r, 3);
    EXPECT_NEAR(green.g, expected_rgba(kGreen).g, 3);
    EXPECT_NEAR(green.r, expected_rgba(kGreen).r, 3);
}

TEST_F(EngineTest, AFailedChainPresentsBlackAndNeverFeedsTheNextFrame) {
    test::CapturingCanvas *canvas = use_canvas(64, 64);
    // With no frame the engine still renders and presents once, which clears the canvas instead of
    // leaving old content on it.
    node_->update(nullptr);
    EXPECT_TRUE(engine_->render());
    EXPECT_EQ(canvas->presents(), 1);
    EXPECT_EQ(canvas->last().bounding_box()[0], -1) << "black";

    // A good frame, then one in a format nothing converts: black, not the
    // previous picture.
    auto good = block_frame(64, 64);
    node_->update(good.get());
    ASSERT_TRUE(engine_->render());
    // Proves that the good frame really was visible. Without this the black check below could pass
    // for the wrong reason.
    EXPECT_NE(canvas->last().bounding_box()[0], -1);
    // Holds just a format and a size, with no pixel buffers: the chain has to turn it down by its
    // format.
    VideoFrame ten_bit(&log_);
    ten_bit.frame()->format = AV_PIX_FMT_YUV420P10LE;
    ten_bit.frame()->width = ten_bit.frame()->height = 64;
    node_->update(&ten_bit);
    ASSERT_TRUE(engine_->render());
    EXPECT_EQ(canvas->last().bounding_box()[0], -1);

    // A hardware-style frame with every pass disabled or idle: its own texture.
    GL2DTexture *texture = context_->pool().get_gltexture();
    Image red;
    red.width = red.height = 4;
    // Four by four pixels of four bytes make 64. The loop then sets red and alpha, giving opaque
    // red.
    red.pixels.assign(64, 0);
    for (int i = 0; i < 16; ++i)
        red.pixels[i * 4] = 255, red.pixels[i * 4 + 3] = 255;
    // Filling a texture needs a current GL context. It is released again before render(), which
    // makes its own context current.
    ASSERT_TRUE(context_->environment().activate());
    auto own = test::make_texture_frame(&log_, texture, red);
    context_->environment().inactivate();
    node_->update(own.get());
    ASSERT_TRUE(engine_->render());
    EXPECT_EQ(canvas->last().at(32, 32).r, 255);
}

TEST_F(EngineTest, ScreenshotsReadThePictureWithoutBarsTopRowFirst) {
    struct Case {
        int frame_w, frame_h, view_w, view_h, shot_w, shot_h;
    };
    // The shot has the size of the picture in the view, not of the view. A 16:9 frame fills 1920
    // by 1080, while a 4:3 frame at 1080 rows is 1080 * 4 / 3 = 1440 wide.
    const Case cases[] = {{1280, 720, 1920, 1080, 1920, 1080}, {640, 480, 1920, 1080, 1440, 1080}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.frame_w) + "x" + std::to_string(c.frame_h));
        use_canvas(c.view_w, c.view_h);
        auto frame = block_frame(c.frame_w, c.frame_h);
        node_->update(frame.get());
        VideoTransformParams params(&log_);
        params.shoot_video_once(false);
        // The request sits in the local params until this call passes it to the engine.
        engine_->update_video_transform_params(&params);
        recorder_.clear();
        ASSERT_TRUE(engine_->render());
        auto shots = recorder_.of(NOTIFY_SHOOT_VIDEO_SUCCESS);
        ASSERT_EQ(shots.size(), 1u);
        // The values carry width, height and bytes per pixel, and the JPEG helper below needs the
        // same three to read the bytes.
        EXPECT_EQ(shots[0].values[1], c.shot_w);
        EXPECT_EQ(shots[0].values[2], c.shot_h);
        EXPECT_EQ(shots[0].values[3], 4);
        EXPECT_TRUE(recorder_.of(NOTIFY_SHOOT_VIDEO_FAILED).empty());

        // Through the JPEG helper against the picture scaled by plain geometry.
        std::vector<unsigned char> jpeg;
        ASSERT_TRUE(JpegUtils::pixel_to_jpeg(shots[0].bytes.data(), c.shot_w, c.shot_h, 4, jpeg));
        int w = 0, h = 0, n = 0;
        unsigned char *decoded = stbi_load_from_memory(jpeg.data(), static_cast<int>(jpeg.size()), &w, &h, &n, 3);
        ASSERT_NE(decoded, nullptr);
        // stb_image owns the decoded buffer and it must go back through stbi_image_free, so the
        // pixels are copied first. Three channels were asked for, hence w * h * 3.
        std::vector<uint8_t> got(decoded, decoded + static_cast<size_t>(w) * h * 3), want;
        stbi_image_free(decoded);
        for (int y = 0; y < c.shot_h; ++y)
            for (int x = 0; x < c.shot_w; ++x) {
                // Maps a shot pixel back to the frame by integer division. In the 4:3 case column
                // 1439 gives 1439 * 640 / 1440 = 639, the last frame column. A flipped or shifted
                // shot would put the white block elsewhere and fail the comparison.
                const Rgba p = expected_rgba(block_sample(x * c.frame_w / c.shot_w, y * c.frame_h / c.shot_h,
                                                          c.frame_w, c.frame_h));
                want.insert(want.end(), {p.r, p.g, p.b});
            }
        // JPEG is lossy and scaling softens the block edges, so the pictures are compared by
        // overall error and not byte by byte.
        EXPECT_GE(psnr(got, want), 30.0);

        // A second render without a new request takes no screenshot.
        recorder_.clear();
        // The same params are still in the engine, so the request has to be used up by the first
        // render.
        ASSERT_TRUE(engine_->render());
        EXPECT_TRUE(recorder_.of(NOTIFY_SHOOT_VIDEO_SUCCESS).empty());
    }
}

TEST_F(EngineTest, AFilterChangeAfterAScreenshotRequestKeepsTheRequest) {
    use_canvas(160, 90);
    auto frame = block_frame(160, 90);
    node_->update(frame.get());
    VideoTransformParams params(&log_);
    params.shoot_video_once(true);
    engine_->update_video_transform_params(&params);
    // The player's own record forgets the request once it was handed over.
    params.reset_shoot_video();
    params.set_blind_type(BLIND_TYPE_GREEN);
    // This update no longer carries the request. If the engine simply replaced its stored params
    // with these, the screenshot would be lost.
    engine_->update_video_transform_params(&params);
    EXPECT_TRUE(engine_->has_pending_change());
    ASSERT_TRUE(engine_->render());
    EXPECT_EQ(recorder_.of(NOTIFY_SHOOT_VIDEO_SUCCESS).size(), 1u);
    EXPECT_FALSE(engine_->has_pending_change()) << "the screenshot was taken";
    ASSERT_TRUE(engine_->render());
    // The recorder was not cleared in between, so a count that stays at 1 means the second render
    // took no further shot.
    EXPECT_EQ(recorder_.of(NOTIFY_SHOOT_VIDEO_SUCCESS).size(), 1u);
    EXPECT_TRUE(recorder_.of(NOTIFY_SHOOT_VIDEO_FAILED).empty());
}

TEST_F(EngineTest, VideoDataComesAtTheFrameSizeInTheAskedLayout) {
    use_canvas(64, 64);
    // Odd sizes make the chroma planes round up, and the 64 by 64 view differs from the frame, so
    // a result of the view's size would be noticed.
    constexpr int kW = 321, kH = 241;
    auto frame = block_frame(kW, kH);
    node_->update(frame.get());
    VideoTransformParams params(&log_);
    params.set_video_data_callback_enable(true);
    std::vector<uint8_t> rgba;
    // RGBA has to come first: its bytes are kept in rgba and serve as the source for the two YUV
    // comparisons.
    for (int type : {VIDEO_DATA_CALLBACK_RGBA, VIDEO_DATA_CALLBACK_I420, VIDEO_DATA_CALLBACK_NV21}) {
        SCOPED_TRACE("type " + std::to_string(type));
        params.set_video_data_callback_type(static_cast<VideoDataCallbackType>(type));
        engine_->update_video_transform_params(&params);
        recorder_.clear();
        ASSERT_TRUE(engine_->render());
        auto data = recorder_.of(NOTIFY_VIDEO_RENDER_DATA);
        ASSERT_EQ(data.size(), 1u);
        EXPECT_EQ(data[0].values[0], kW);
        EXPECT_EQ(data[0].values[1], kH);
        EXPECT_EQ(data[0].values[4], type);
        // Rounding up gives 161 by 121 here. Plain halving would drop the last column and row of
        // chroma.
        const int cw = (kW + 1) / 2, ch = (kH + 1) / 2;
        if (type == VIDEO_DATA_CALLBACK_RGBA) {
            rgba = data[0].bytes;
            ASSERT_EQ(rgba.size(), static_cast<size_t>(kW) * kH * 4);
            // Top row first, against the reference conversion.
            double worst = 0;
            // Rows 2, 120 and 240 with columns 2, 40, 156 and 320 reach all three colours and the
            // last row and column. Column 156 is blue and stays four columns from the edge at 160,
            // where chroma may blend.
            for (int y : {2, kH / 2, kH - 1})
                for (int x : {2, kW / 8, kW / 2 - 4, kW - 1}) {
                    const Rgba want = expected_rgba(block_sample(x, y, kW, kH));
                    const uint8_t *p = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
                    worst = std::max({worst, std::fabs(p[0] - want.r), std::fabs(p[1] - want.g),
                                      std::fabs(p[2] - want.b)});
                }
            EXPECT_LE(worst, 3.0);
            continue;
        }
        // Byte-exact against libyuv on the RGBA bytes of the same frame.
        std::vector<uint8_t> i420(static_cast<size_t>(kW) * kH + 2 * cw * ch);
        uint8_t *y = i420.data(), *u = y + kW * kH, *v = u + cw * ch;
        // libyuv names formats by the little-endian word, so its ABGR is R, G, B, A in memory, the
        // order of these bytes.
        libyuv::ABGRToI420(rgba.data(), kW * 4, y, kW, u, cw, v, cw, kW, kH);
        if (type == VIDEO_DATA_CALLBACK_I420) {
            EXPECT_EQ(data[0].bytes, i420);
        } else {
            std::vector<uint8_t> nv21(i420.size());
            // NV21 keeps luma as it is and interleaves V and U in one plane. Its chroma stride is
            // 2 * 161 = 322, one more than the luma stride, and the total size equals that of
            // I420.
            libyuv::I420ToNV21(y, kW, u, cw, v, cw, nv21.data(), kW, nv21.data() + kW * kH, cw * 2, kW, kH);
            EXPECT_EQ(data[0].bytes, nv21);
        }
        EXPECT_EQ(data[0].values[3], static_cast<int64_t>(i420.size()));
    }
    // 4 is none of the layouts used above. Comparing the whole list of codes also proves that no
    // data came along with the refusal.
    params.set_video_data_callback_type(static_cast<VideoDataCallbackType>(4));
    engine_->update_video_transform_params(&params);
    recorder_.clear();
    ASSERT_TRUE(engine_->render());
    EXPECT_EQ(recorder_.codes(), std::vector<NotifyType>{NOTIFY_VIDEO_DATA_TYPE_UNSUPPORTED});

    // Panorama gives its view's size, and only while it is on.
    params.set_video_data_callback_type(VIDEO_DATA_CALLBACK_RGBA);
    params.set_video_render_type(VIDEO_RENDER_TYPE_PANORAMA);
    engine_->update_video_transform_params(&params);
    recorder_.clear();
    ASSERT_TRUE(engine_->render());
    ASSERT_EQ(recorder_.of(NOTIFY_VIDEO_RENDER_DATA).size(), 1u);
    EXPECT_EQ(recorder_.of(NOTIFY_VIDEO_RENDER_DATA)[0].values[0], 1920);
    EXPECT_EQ(recorder_.of(NOTIFY_VIDEO_RENDER_DATA)[0].values[1], 1080);
    // The same frame is drawn again without panorama. Its own width must return, so the 1920 by
    // 1080 size may not stick to the frame.
    params.set_video_render_type(VIDEO_RENDER_TYPE_PLAIN);
    engine_->update_video_transform_params(&params);
    recorder_.clear();
    ASSERT_TRUE(engine_->render());
    ASSERT_EQ(recorder_.of(NOTIFY_VIDEO_RENDER_DATA).size(), 1u);
    EXPECT_EQ(recorder_.of(NOTIFY_VIDEO_RENDER_DATA)[0].values[0], kW);
}

// The screenshot pass alone, on a view-sized picture of known columns.
TEST_F(EngineTest, AScreenshotWidthIsAMultipleOfEightAndCentred) {
    test::PbufferCanvas canvas(&log_, context_->share_context(), 16, 16);
    // The pass runs without the engine here, so the test itself must make a context current before
    // touching textures.
    ASSERT_TRUE(canvas.begin_render());
    {
        GL2DTexture *view = context_->pool().get_gltexture();
        Image columns;
        columns.width = 1100;
        columns.height = 4;
        // Columns go beyond what a byte can hold, so red carries x % 256 and green x / 256. Column
        // 300 is red 44, green 1.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 1100; ++x)
                columns.pixels.insert(columns.pixels.end(), {static_cast<uint8_t>(x % 256),
                                                             static_cast<uint8_t>(x / 256), 0, 255});
        test::fill_texture(view, columns);
        // The target gets no pool and is handed the view texture instead. The empty begin and end
        // pair makes that texture the previous pass's result without drawing over the columns.
        GLPassRenderTarget target(nullptr, &log_);
        target.recycle_inner_render_target(view);
        GL2DTexture *out = nullptr;
        ASSERT_TRUE(target.begin_render(&out));
        ASSERT_TRUE(target.end_render());
        // A picture width of 1085 is cut down to 135 * 8 = 1080. The read is then centred in the
        // view's 1100 columns, which starts it at column 10.
        target.set_render_target_size(1085, 4);
        GLShootVideoRenderNodePass shoot(nullptr, &log_);
        shoot.add_notify_listener(&recorder_);
        VideoTransformParams params(&log_);
        params.shoot_video_once(false);
        ASSERT_TRUE(shoot.is_need_process(nullptr, &params));
        ASSERT_TRUE(shoot.process(nullptr, &target, &params, 1100, 4, RENDER_RATIO_FIT, 0));
        // The pass itself takes the request back in the params it was given, so a second run with
        // them would not shoot again.
        EXPECT_FALSE(params.need_shoot_video());
        auto shots = recorder_.of(NOTIFY_SHOOT_VIDEO_SUCCESS);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0].values[1], 1080);
        EXPECT_EQ(shots[0].bytes[0], 10) << "the first column read is (1100 - 1080) / 2";
        // Releases the pass's GL objects while the canvas context is still current. The inner
        // block also ends the target's life before end_render().
        shoot.reset();
    }
    canvas.end_render();
}

TEST_F(EngineTest, ReplacedWindowsKeepShowingThePictureWithoutTakingMoreTextures) {
    // A frame of one colour looks the same from any direction on the sphere, so the sample points
    // need no projection.
    auto frame = test::make_yuv_frame(&log_, AV_PIX_FMT_YUV420P, 256, 128, 32, [](int, int) { return kGreen; });
    node_->update(frame.get());
    VideoTransformParams params(&log_);
    params.set_video_render_type(VIDEO_RENDER_TYPE_PANORAMA);
    engine_->update_video_transform_params(&params);
    // -1 marks that nothing was measured yet. The count after the first window becomes the figure
    // the later windows must match.
    int in_use = -1;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("window " + std::to_string(i));
        test::XTestWindow window(160, 90);
        ASSERT_TRUE(window.ok());
        OHNativeWindow *native = nullptr;
        ASSERT_EQ(OH_NativeWindow_CreateNativeWindowFromSurfaceId(window.surface_id(), &native), 0);
        HarmonyCanvasRenderEnvironment surface(native, &log_);
        // The window's surface starts from the pool's environment, so textures made for one window
        // can be drawn in the next.
        ASSERT_TRUE(surface.start(&context_->pool_environment()));
        test::CapturingCanvas canvas(&surface, 160, 90);
        engine_->set_render_enviroment(&canvas);
        engine_->update_render_view_size(90, 160);
        // The second pass draws with state left by the first, which shows errors that a fresh
        // context would hide.
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_TRUE(engine_->render());
            // The sphere fills the view: green everywhere, also in a new
            // window (whose context has its own buffer bindings).
            for (int y : {5, 45, 85}) {
                for (int x : {5, 80, 155}) {
                    const Rgba p = canvas.last().at(x, y);
                    EXPECT_NEAR(p.g, expected_rgba(kGreen).g, 4) << "pass " << pass << " at " << x << "," << y;
                    EXPECT_NEAR(p.r, expected_rgba(kGreen).r, 4) << "pass " << pass << " at " << x << "," << y;
                }
            }
        }
        if (in_use < 0)
            in_use = context_->in_use();
        EXPECT_EQ(context_->in_use(), in_use) << "a new window takes no new textures";
        // Detaches the engine before the surface stops, because canvas, surface and window are
        // locals that end with this iteration.
        engine_->set_render_enviroment(nullptr);
        surface.stop();
    }
}

}  // namespace
}  // namespace ZMedia
