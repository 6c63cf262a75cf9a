/*
 * Checks where a picture lands in a view, and how large it is, for several frame shapes, view
 * shapes, rotations and aspect modes. The first test draws a marked pattern through the pass,
 * reads the result back and compares its lit box and red corner with the plain geometry of
 * expected_rect. The second asks GLMVPMatrixCalculater alone for output sizes. The third and
 * fourth cover zero sizes and a frame that has no texture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "common/transform/video_transform_params.h"
#include "gl_test_support.h"
#include "module/render/video/pass/gl_mvp_matrix_calculater.h"
#include "module/render/video/pass/gl_mvp_video_render_node_pass.h"
#include "video_gl_support.h"

namespace ZMedia {
namespace {

using test::Image;

// Both colours lie well above the limit of 16 in bounding_box, so the lit box covers the whole
// picture and not just the marker.
constexpr test::Rgba kGrey{128, 128, 128, 255};
constexpr test::Rgba kRed{255, 0, 0, 255};

// Grey with a red marker over the top-left quarter of each side.
Image marked_pattern(int width, int height) {
    return test::make_image(width, height,
                            [=](int x, int y) { return (x < width / 4 && y < height / 4) ? kRed : kGrey; });
}

struct Rect {
    double left, top, right, bottom;
};

// Where the picture must land, by plain geometry.
Rect expected_rect(int ratio, int frame_w, int frame_h, int view_w, int view_h, bool quarter) {
    // A quarter turn swaps the picture's sides: a 320x180 frame is fitted as 180x320.
    const double w = quarter ? frame_h : frame_w, h = quarter ? frame_w : frame_h;
    double shown_w = view_w, shown_h = view_h;
    // Largest rectangle of the given aspect that the view holds, limited by its width or its
    // height. For 160x120 in a 480x270 view the width is min(480, 270 * 4/3) = 360 and the height
    // 270.
    auto fit = [&](double aspect) {
        shown_w = std::min<double>(view_w, view_h * aspect);
        shown_h = shown_w / aspect;
    };
    // Stretch and fill take no branch and keep the full view, since both cover it. Any ratio not
    // named here keeps the frame's own aspect.
    if (ratio == RENDER_RATIO_FIT_16_9)
        fit(16.0 / 9.0);
    else if (ratio == RENDER_RATIO_FIT_4_3)
        fit(4.0 / 3.0);
    else if (ratio != RENDER_RATIO_STRETCH && ratio != RENDER_RATIO_FILL)
        fit(w / h);
    const double left = (view_w - shown_w) / 2, top = (view_h - shown_h) / 2;
    // Right and bottom name the last lit pixel, hence the - 1, to match Image::bounding_box. A
    // 360x270 picture in a 480x270 view gives 60, 0, 419, 269.
    return {left, top, left + shown_w - 1, top + shown_h - 1};
}

bool is_red(test::Rgba p) {
    return p.r > 200 && p.g < 60 && p.b < 60;
}

class MvpPassTest : public test::PassTest {};

TEST_F(MvpPassTest, PicturesLandInTheExpectedRectangleWithTheMarkerInTheTurnedCorner) {
    struct Size {
        int width, height;
    };
    // A quarter of 1280x720, 640x480, 720x1280 in a quarter of 1920x1080 and 1080x1920.
    const Size frames[] = {{320, 180}, {160, 120}, {180, 320}};
    const Size views[] = {{480, 270}, {270, 480}};
    const float rotations[] = {0, -90, -180, -270};
    GLMVPVideoRenderNodePass pass(&log_, nullptr, &context_->pool());
    GLPassRenderTarget target(&context_->pool(), &log_);
    GL2DTexture *texture = context_->pool().get_gltexture();
    ASSERT_NE(texture, nullptr);
    VideoTransformParams params(&log_);
    for (const Size &frame_size : frames) {
        // One texture serves all sizes: each turn of the loop uploads the new pattern into it, so
        // only the newest frame matches its pixels.
        auto frame = test::make_texture_frame(&log_, texture, marked_pattern(frame_size.width, frame_size.height));
        for (const Size &view : views) {
            for (float rotation : rotations) {
                for (int ratio = 1; ratio <= 5; ++ratio) {
                    SCOPED_TRACE("frame " + std::to_string(frame_size.width) + "x" +
                                 std::to_string(frame_size.height) + " view " + std::to_string(view.width) + "x" +
                                 std::to_string(view.height) + " rotation " + std::to_string(rotation) +
                                 " ratio " + std::to_string(ratio));
                    frame->set_rotation(rotation);
                    target.reset();
                    ASSERT_TRUE(pass.process(frame.get(), &target, &params, view.width, view.height,
                                             static_cast<RenderRatio>(ratio), 0));
                    // GL reads the bottom row first; flipping puts row 0 at the top, as
                    // expected_rect counts it.
                    const Image shown =
                        test::read_texture(target.get_pre_pass_render_target_texture(), view.width, view.height)
                            .flipped();
                    const bool quarter = std::fmod(std::fabs(rotation), 180.0f) == 90.0f;
                    const Rect want =
                        expected_rect(ratio, frame_size.width, frame_size.height, view.width, view.height, quarter);
                    const std::vector<int> box = shown.bounding_box();
                    // Fractional edges may round either way: 320x180 in a 270x480 view is 151.875
                    // pixels high, so an edge may be off by one.
                    EXPECT_NEAR(box[0], want.left, 1.01);
                    EXPECT_NEAR(box[1], want.top, 1.01);
                    EXPECT_NEAR(box[2], want.right, 1.01);
                    EXPECT_NEAR(box[3], want.bottom, 1.01);
                    // For this ratio the size the target reports must be that of the picture,
                    // without the black borders.
                    if (ratio == RENDER_RATIO_FIT) {
                        EXPECT_NEAR(target.get_render_target_width(), want.right - want.left + 1, 1.01);
                        EXPECT_NEAR(target.get_render_target_height(), want.bottom - want.top + 1, 1.01);
                    }
                    if (ratio == RENDER_RATIO_FILL)
                        continue;  // the corners are cut off
                    // The frame's top-left corner turned by the rotation
                    // (counter-clockwise for positive angles, y up).
                    const double radians = rotation * M_PI / 180.0;
                    // Rotates the point (-1, 1). At 0 degrees it stays there; at -90 the cosine is
                    // 0 and the sine -1, which gives (1, 1), the top right. Rounding removes the
                    // tiny error of cos and sin, so the signs can be relied on.
                    const double cx = std::round(-std::cos(radians) - std::sin(radians));
                    const double cy = std::round(-std::sin(radians) + std::cos(radians));
                    const int inset = 3;
                    auto corner = [&](double sx, double sy) {
                        const int x = static_cast<int>(sx < 0 ? box[0] + inset : box[2] - inset);
                        // The sign of sy has y pointing up while image rows count down, so a
                        // positive sy picks the top edge.
                        const int y = static_cast<int>(sy > 0 ? box[1] + inset : box[3] - inset);
                        return shown.at(x, y);
                    };
                    EXPECT_TRUE(is_red(corner(cx, cy))) << "marker corner";
                    EXPECT_FALSE(is_red(corner(-cx, -cy))) << "opposite corner";
                    EXPECT_FALSE(is_red(corner(-cx, cy)));
                    EXPECT_FALSE(is_red(corner(cx, -cy)));
                }
            }
        }
    }
}

TEST_F(MvpPassTest, OnScreenSizeOfThePictureAtFullScale) {
    struct Case {
        int frame_w, frame_h, view_w, view_h, ratio;
        float rotation;
        int out_w, out_h;
    };
    // Expected sizes drop the fraction: 1920x1080 in a view 1080 wide gives a height of 1080 * 9 /
    // 16 = 607.5, so 607. In the last case the picture covers the view, and its 1440 rows exceed
    // the view's 1080.
    const Case cases[] = {
        {1280, 720, 1920, 1080, 1, 0, 1920, 1080}, {640, 480, 1920, 1080, 1, 0, 1440, 1080},
        {1920, 1080, 1080, 1920, 1, 0, 1080, 607}, {1920, 1080, 1080, 1920, 1, -90, 1080, 1920},
        {1280, 720, 1920, 1080, 1, -270, 607, 1080}, {640, 480, 1920, 1080, 3, 0, 1920, 1440},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.frame_w) + "x" + std::to_string(c.frame_h) + " rotation " +
                     std::to_string(c.rotation));
        GLMVPMatrixCalculater calculater(&log_);
        calculater.set_screen_size(c.view_w, c.view_h);
        calculater.set_texture_size(c.frame_w, c.frame_h);
        calculater.set_rotation(c.rotation);
        calculater.set_aspect_ratio(static_cast<RenderRatio>(c.ratio));
        glm::mat4 *matrix = nullptr;
        float *vertices = nullptr;
        calculater.calculate(&matrix, &vertices);
        EXPECT_EQ(calculater.get_out_texture_width(), c.out_w);
        EXPECT_EQ(calculater.get_out_texture_height(), c.out_h);
    }
}

TEST_F(MvpPassTest, ZeroSizesGiveTheIdentityOverTheFullQuad) {
    // Each row has exactly one zero, so each of the four sizes is checked alone.
    const int sizes[][4] = {{0, 1080, 1280, 720}, {1920, 0, 1280, 720}, {1920, 1080, 0, 720}, {1920, 1080, 1280, 0}};
    for (const auto &s : sizes) {
        GLMVPMatrixCalculater calculater(&log_);
        calculater.set_screen_size(s[0], s[1]);
        calculater.set_texture_size(s[2], s[3]);
        glm::mat4 *matrix = nullptr;
        float *vertices = nullptr;
        calculater.calculate(&matrix, &vertices);
        EXPECT_EQ(*matrix, glm::mat4(1.0f));
        const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
        EXPECT_TRUE(std::equal(quad, quad + 8, vertices));
    }
    GLMVPVideoRenderNodePass pass(&log_, nullptr, &context_->pool());
    GLPassRenderTarget target(&context_->pool(), &log_);
    VideoTransformParams params(&log_);
    auto frame = test::make_texture_frame(&log_, context_->pool().get_gltexture(), marked_pattern(8, 8));
    EXPECT_FALSE(pass.process(frame.get(), &target, &params, 0, 0, RENDER_RATIO_FIT, 0)) << "no view to draw in";
    EXPECT_FALSE(target.is_in_render());
}

TEST_F(MvpPassTest, AFrameWithoutTextureOrConvertedInputCannotBeDrawn) {
    GLMVPVideoRenderNodePass pass(&log_, nullptr, &context_->pool());
    GLPassRenderTarget target(&context_->pool(), &log_);
    VideoTransformParams params(&log_);
    VideoFrame frame(&log_);
    frame.frame()->format = AV_PIX_FMT_YUV420P10LE;
    frame.frame()->width = 64;
    frame.frame()->height = 64;
    EXPECT_TRUE(pass.is_need_process(&frame, &params));
    EXPECT_FALSE(pass.process(&frame, &target, &params, 64, 64, RENDER_RATIO_FIT, 0));
    // The flag alone changes the result: for a start marker process reports success, although
    // there is still no texture.
    frame.set_wrapper_flag(WRAPPER_FLAG_START);
    EXPECT_TRUE(pass.process(&frame, &target, &params, 64, 64, RENDER_RATIO_FIT, 0));
}

}  // namespace
}  // namespace ZMedia
