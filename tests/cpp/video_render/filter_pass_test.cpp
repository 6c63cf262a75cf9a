/*
 * Checks the colour vision, panorama and scaling passes by running them directly on small known
 * textures. Each test puts a frame and a render target through process() and reads the target's
 * texture back, then compares it with the same maths done on the CPU. A target passes one pass's
 * result on to the next, so it is reset wherever a pass has to start from the frame. The panorama
 * pass also writes its output size into the frame as an override, which is cleared before each
 * run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "common/transform/video_transform_params.h"
#include "gl_test_support.h"
#include "module/render/video/pass/gl_blind_vide_render_node_pass.h"
#include "module/render/video/pass/gl_mvp_video_render_node_pass.h"
#include "module/render/video/pass/gl_panorama_equirectangular_video_render_node_pass.h"
#include "video_gl_support.h"

namespace ZMedia {
namespace {

using test::Image;

class FilterPassTest : public test::PassTest {};

// A palette of 8 x 8 cells: primaries, greys and mixed colours.
test::Rgba palette(int x, int y) {
    // A 32 by 32 picture gives cells 0 to 15. Pixel (25, 9) is in cell 7 and gets levels 2, 1 and
    // 4, that is (128, 51, 255). The three different divisors keep the channels from moving
    // together.
    const int cell = (y / 8) * 4 + x / 8;
    const uint8_t levels[] = {0, 51, 128, 204, 255};
    return {levels[cell % 5], levels[(cell / 5) % 5], levels[(cell / 2 + 1) % 5], 255};
}

TEST_F(FilterPassTest, ColourVisionTypesMultiplyEveryPixelByTheirMatrix) {
    // 7 is none of the named types and is paired with the blue matrix in the table below, so it
    // pins the fallback.
    const int types[] = {BLIND_TYPE_RED, BLIND_TYPE_GREEN, BLIND_TYPE_BLUE, 7};
    const float *matrices[] = {GLBlindVideRenderNodePass::RED_BLIND_LEVEL_10_COLOR_CONVERT_MATRIX,
                               GLBlindVideRenderNodePass::GREEN_BLIND_LEVEL_10_COLOR_CONVERT_MATRIX,
                               GLBlindVideRenderNodePass::BLUE_BLIND_LEVEL_10_COLOR_CONVERT_MATRIX,
                               GLBlindVideRenderNodePass::BLUE_BLIND_LEVEL_10_COLOR_CONVERT_MATRIX};
    GLBlindVideRenderNodePass pass(nullptr, &log_, &context_->pool());
    GLPassRenderTarget target(&context_->pool(), &log_);
    VideoTransformParams params(&log_);
    EXPECT_FALSE(pass.is_need_process(nullptr, &params)) << "type 0 skips the pass";
    const Image input = test::make_image(32, 32, palette);
    auto frame = test::make_texture_frame(&log_, context_->pool().get_gltexture(), input);
    // The same pass object across the changes: a type applies on the next frame.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("type " + std::to_string(types[i]));
        params.set_blind_type(static_cast<BlindTypeSetting>(types[i]));
        ASSERT_TRUE(pass.is_need_process(frame.get(), &params));
        // Without the reset the pass would take the previous type's output as its input, and the
        // matrices would pile up.
        target.reset();
        ASSERT_TRUE(pass.process(frame.get(), &target, &params, 0, 0, RENDER_RATIO_FIT, 0));
        const Image out = test::read_texture(target.get_pre_pass_render_target_texture(), 32, 32);
        double worst = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const test::Rgba p = input.at(x, y), q = out.at(x, y);
                const double in[4] = {p.r / 255.0, p.g / 255.0, p.b / 255.0, p.a / 255.0};
                const double got[4] = {q.r / 255.0, q.g / 255.0, q.b / 255.0, q.a / 255.0};
                // The matrices are stored row by row: output channel j is row j, entries j * 4 to
                // j * 4 + 3, times the input. A transposed upload to the shader would show up
                // here.
                for (int j = 0; j < 4; ++j) {
                    double dot = 0;
                    for (int k = 0; k < 4; ++k)
                        dot += in[k] * matrices[i][j * 4 + k];
                    // The texture cannot hold values outside 0 to 1, so the expected value is
                    // clamped as well. The limit below allows one 8-bit step for rounding.
                    worst = std::max(worst, std::fabs(got[j] - std::clamp(dot, 0.0, 1.0)));
                }
            }
        EXPECT_LE(worst, 1.0 / 255 + 1e-6);
    }
    // Pure green through the red matrix: (0, 0.4146, -0.6384) clamped.
    const Image green = test::make_image(4, 4, [](int, int) { return test::Rgba{0, 255, 0, 255}; });
    auto green_frame = test::make_texture_frame(&log_, context_->pool().get_gltexture(), green);
    params.set_blind_type(BLIND_TYPE_RED);
    target.reset();
    ASSERT_TRUE(pass.process(green_frame.get(), &target, &params, 0, 0, RENDER_RATIO_FIT, 0));
    const test::Rgba p = test::read_texture(target.get_pre_pass_render_target_texture(), 4, 4).at(1, 1);
    EXPECT_EQ(p.r, 0);
    // About 105.7. Red and blue must be exactly 0, since a negative result may not wrap round to a
    // bright value.
    EXPECT_NEAR(p.g, 0.4146 * 255, 1.0);
    EXPECT_EQ(p.b, 0);
}

// An equirectangular grid of 16 x 8 cells, each its own colour.
constexpr int kCellsX = 16, kCellsY = 8, kCellSize = 32;
// 512 by 256 pixels, the 2:1 shape of a full equirectangular picture.
constexpr int kGridW = kCellsX * kCellSize, kGridH = kCellsY * kCellSize;

test::Rgba cell_color(int cx, int cy) {
    // Red names the column (8 to 248) and green the row (16 to 240). Neighbours differ by at least
    // 16, far more than the tolerance of 2, so a match identifies the cell.
    return {static_cast<uint8_t>(cx * 16 + 8), static_cast<uint8_t>(cy * 32 + 16), static_cast<uint8_t>(128), 255};
}

// The picture coordinate (u, v from the top) that the pass shows at an
// output pixel, by the sphere mapping and the camera of the pass.
glm::vec2 projected_uv(float perspective, float aspect, float offset_x, float offset_y, double px, double py) {
    // Adding 0.5 takes the centre of the pixel. The result runs from -1 at the left edge to 1 at
    // the right.
    const double ndc_x = (px + 0.5) / GLPanoramaEquirectangularVideoRenderNodePass::OUT_WIDTH * 2 - 1;
    const double ndc_y = (py + 0.5) / GLPanoramaEquirectangularVideoRenderNodePass::OUT_HEIGHT * 2 - 1;
    // The perspective is the full vertical angle in degrees, so dividing by 360 gives half of it
    // in radians. For 85 this is tan(42.5 degrees), about 0.916.
    const double f = std::tan(perspective * M_PI / 360.0);
    // The camera looks along negative z. A w of 0 makes this a direction, which the rotation turns
    // but no translation could shift.
    glm::dvec4 ray(ndc_x * f * aspect, ndc_y * f, -1.0, 0.0);
    glm::dmat4 model = glm::rotate(glm::dmat4(1.0), glm::radians(double(offset_x)), glm::dvec3(1, 0, 0));
    model = glm::rotate(model, glm::radians(double(offset_y)), glm::dvec3(0, 1, 0));
    // The pass turns the sphere in front of a fixed camera. Turning the ray by the inverse finds
    // the point of the unturned sphere that is seen.
    glm::dvec3 q = glm::normalize(glm::dvec3(glm::inverse(model) * ray));
    // The vertex shader mirrors x.
    const glm::dvec3 sphere(-q.x, q.y, q.z);
    // Rounding can push a unit vector's y just past 1, where acos would return NaN.
    const double phi = std::acos(std::clamp(sphere.y, -1.0, 1.0));
    double theta = std::atan2(sphere.x, sphere.z);
    // atan2 returns -pi to pi, while the picture runs from 0 to 2 pi. A quarter turn gives -pi /
    // 2, which becomes 3 pi / 2 and so u = 0.75.
    if (theta < 0)
        theta += 2 * M_PI;
    // Texture v runs from the bottom of the sphere; row 0 of the picture is v = 0.
    return {static_cast<float>(theta / (2 * M_PI)), static_cast<float>(1.0 - phi / M_PI)};
}

TEST_F(FilterPassTest, PanoramaShowsTheCellsNamedByTheSphereProjection) {
    struct View {
        int perspective;
        float offset_x, offset_y;
    };
    // The straight view, a quarter turn about the vertical, a tilt, and a narrower angle: each
    // changes one setting against the first.
    const View views[] = {{85, 0, 0}, {85, 0, 90}, {85, 45, 0}, {60, 0, 0}};
    const Image grid = test::make_image(kGridW, kGridH, [](int x, int y) { return cell_color(x / kCellSize, y / kCellSize); });
    auto frame = test::make_texture_frame(&log_, context_->pool().get_gltexture(), grid);
    GLPanoramaEquirectangularVideoRenderNodePass pass(&log_, nullptr, &context_->pool());
    GLPassRenderTarget target(&context_->pool(), &log_);
    VideoTransformParams params(&log_);
    EXPECT_FALSE(pass.is_need_process(frame.get(), &params));
    params.set_video_render_type(VIDEO_RENDER_TYPE_PANORAMA);
    ASSERT_TRUE(pass.is_need_process(frame.get(), &params));
    for (const View &view : views) {
        SCOPED_TRACE("perspective " + std::to_string(view.perspective) + " offsets " +
                     std::to_string(view.offset_x) + ", " + std::to_string(view.offset_y));
        params.set_panorama_perspective(view.perspective);
        params.set_panorama_angle_offsetX(view.offset_x);
        params.set_panorama_angle_offsetY(view.offset_y);
        // Clears the size left by the previous view, so the checks below prove that this run set
        // it again.
        frame->set_override_size(0, 0);
        target.reset();
        ASSERT_TRUE(pass.process(frame.get(), &target, &params, 0, 0, RENDER_RATIO_FIT, 0));
        EXPECT_EQ(frame->override_width(), 1920);
        EXPECT_EQ(frame->override_height(), 1080);
        const Image out = test::read_texture(target.get_pre_pass_render_target_texture(), 1920, 1080);
        int matched = 0, sampled = 0;
        // Steps of 23 and 31 do not divide the cell size, so the samples fall on varying places
        // within the cells. They give 47 * 62 = 2914 points per view before the border ones are
        // dropped.
        for (int py = 5; py < 1080; py += 23) {
            for (int px = 7; px < 1920; px += 31) {
                // Perspective and aspect are read back from params, so the reference uses the
                // values the pass itself was given.
                const glm::vec2 uv = projected_uv(params.panorama_perspective(), params.panorama_out_aspect(),
                                                  view.offset_x, view.offset_y, px, py);
                const double gx = uv.x * kGridW, gy = uv.y * kGridH;
                // Off the cell borders (and the seam), where sampling may blend.
                const double bx = std::fmod(gx, kCellSize), by = std::fmod(gy, kCellSize);
                if (bx < 2 || bx > kCellSize - 2 || by < 2 || by > kCellSize - 2)
                    continue;
                const test::Rgba want = cell_color(static_cast<int>(gx) / kCellSize, static_cast<int>(gy) / kCellSize);
                const test::Rgba got = out.at(px, py);
                ++sampled;
                // Blue is the same in each cell and tells nothing, so it is left out.
                if (std::abs(got.r - want.r) <= 2 && std::abs(got.g - want.g) <= 2)
                    ++matched;
            }
        }
        // Guards against a projection that skips nearly everything and then passes with hardly a
        // sample compared.
        ASSERT_GT(sampled, 1000);
        // The drawn sphere is a mesh of flat triangles and the reference a perfect one, so a few
        // points near the borders may land in the next cell.
        EXPECT_GE(matched, sampled * 98 / 100) << matched << " of " << sampled;
    }
    // The centre looks at u = 0.5 by default, 0.75 turned a quarter about the vertical.
    EXPECT_NEAR(projected_uv(85, 16.0f / 9, 0, 0, 959.5, 539.5).x, 0.5, 1e-6);
    EXPECT_NEAR(projected_uv(85, 16.0f / 9, 0, 90, 959.5, 539.5).x, 0.75, 1e-6);
}

TEST_F(FilterPassTest, TheSphereHasItsVerticesAndIndices) {
    GLPanoramaEquirectangularVideoRenderNodePass pass(&log_, nullptr, &context_->pool());
    pass.build_Sphere(100, 1.0f);
    // 5151 is 101 * 51 and 30000 is 100 * 50 * 6: a grid of 100 by 50 quads with two triangles
    // each. The extra row and column of vertices close the grid.
    EXPECT_EQ(pass.vertex_count(), 5151);
    EXPECT_EQ(pass.index_count(), 30000);
}

TEST_F(FilterPassTest, ScalingFitsThePanoramaByItsOutAspect) {
    // A 2:1 equirectangular frame: the panorama view is 16:9 (or the aspect
    // asked for), and the scaling pass must show it so.
    const Image grid = test::make_image(256, 128, [](int, int) { return test::Rgba{200, 200, 200, 255}; });
    auto frame = test::make_texture_frame(&log_, context_->pool().get_gltexture(), grid);
    GLPanoramaEquirectangularVideoRenderNodePass panorama(&log_, nullptr, &context_->pool());
    GLMVPVideoRenderNodePass scaling(&log_, nullptr, &context_->pool());
    GLPassRenderTarget target(&context_->pool(), &log_);
    VideoTransformParams params(&log_);
    params.set_video_render_type(VIDEO_RENDER_TYPE_PANORAMA);
    const float aspects[] = {16.0f / 9.0f, 1.0f};
    for (float aspect : aspects) {
        params.set_panorama_out_aspect(aspect);
        target.reset();
        frame->set_override_size(0, 0);
        // Both passes use one target with no reset in between, so the scaling pass draws the
        // panorama's output and not the 2:1 frame.
        ASSERT_TRUE(panorama.process(frame.get(), &target, &params, 480, 270, RENDER_RATIO_FIT, 0));
        ASSERT_TRUE(scaling.process(frame.get(), &target, &params, 480, 270, RENDER_RATIO_FIT, 0));
        const std::vector<int> box =
            test::read_texture(target.get_pre_pass_render_target_texture(), 480, 270).bounding_box();
        // In a 480 by 270 view an aspect of 16:9 fills the width, while an aspect of 1 is limited
        // by the height to 270 by 270. Fitting by the frame's own 2:1 would give a height of 240
        // instead.
        const double shown_w = std::min(480.0, 270.0 * aspect);
        EXPECT_NEAR(box[2] - box[0] + 1, shown_w, 1.01) << "aspect " << aspect;
        EXPECT_NEAR(box[3] - box[1] + 1, shown_w / aspect, 1.01) << "aspect " << aspect;
    }
}

}  // namespace
}  // namespace ZMedia
