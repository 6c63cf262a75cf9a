/*
 * Draws synthetic YUV frames through the GL passes that turn them into an RGBA texture, reads the
 * texture back and compares it with the colours reference_rgb gives. Frames take their pixels from
 * a sampling function, so a test knows the YUV value behind each output pixel. make_pass picks the
 * pass for a format, and convert runs it on a frame and returns the picture. The remaining tests
 * call the pass directly, to check refused formats, marker frames and a texture pool with nothing
 * left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

extern "C" {
#include <libavutil/pixdesc.h>
}

#include "common/transform/video_transform_params.h"
#include "gl_test_support.h"
#include "module/render/video/pass/gl_yuv_to_texture_pass.h"
#include "video_gl_support.h"

namespace ZMedia {
namespace {

using test::Image;
using test::Yuv;

// Four flat patches, one per quadrant; the split is even so that chroma
// samples never straddle it.
constexpr int kWidth = 321, kHeight = 241, kSplitX = 160, kSplitY = 120;
const Yuv kPatches[4] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {180, 128, 128}};

// Index into kPatches: left or right adds 0 or 1, top or bottom adds 0 or 2. Pixel (200, 50) gives
// 1 and (200, 130) gives 3; a pixel on the split itself belongs to the right or lower patch.
int patch_of(int x, int y) {
    return (x < kSplitX ? 0 : 1) + (y < kSplitY ? 0 : 2);
}

Yuv patch_sample(int x, int y) {
    return kPatches[patch_of(x, y)];
}

using test::Expected;
using test::reference_rgb;

// The default case serves YUV420P, and would serve a format added to the tests without a case of
// its own. Mind the argument order: the NV12 pass takes the log last, the other two take it first.
std::unique_ptr<IGLCanvasVideoRenderNodePass> make_pass(AVPixelFormat format, BaseLog *log, GLTextureManager *pool) {
    switch (format) {
    case AV_PIX_FMT_NV12:
        return std::make_unique<GLNV12ToTextureVideoRenderNodePass>(nullptr, pool, log);
    case AV_PIX_FMT_YUVJ420P:
        return std::make_unique<GLYUVJ420PToTextureVideoRenderNodePass>(log, nullptr, pool);
    default:
        return std::make_unique<GLYUV420PToTextureVideoRenderNodePass>(log, nullptr, pool);
    }
}

class YuvPassTest : public test::PassTest {
protected:
    // The pass's RGBA output, top row of the picture first.
    Image convert(IGLCanvasVideoRenderNodePass &pass, VideoFrame *frame, GLPassRenderTarget &target) {
        // EXPECT is used since a gtest ASSERT can only return from a void function. A failure
        // therefore runs on to the null check, and callers check the image's width before they
        // read pixels.
        VideoTransformParams params(&log_);
        EXPECT_TRUE(pass.is_need_process(frame, &params));
        EXPECT_TRUE(pass.process(frame, &target, &params, 0, 0, RENDER_RATIO_FIT, 0));
        GL2DTexture *output = target.get_pre_pass_render_target_texture();
        if (!output)
            return {};
        return test::read_texture(output, frame->frame()->width, frame->frame()->height);
    }
};

struct ColorCase {
    AVPixelFormat format;
    AVColorSpace space;
    AVColorRange range;
};

// Names the combination in failure messages; space and range appear as FFmpeg's enum numbers, so
// NV12 with BT.709 and JPEG range reads "nv12 space 1 range 2".
std::string describe(const ColorCase &c) {
    return std::string(av_get_pix_fmt_name(c.format)) + " space " + std::to_string(c.space) + " range " +
           std::to_string(c.range);
}

// Which matrix a frame must get.
void expected_choice(const ColorCase &c, bool *bt601, bool *full) {
    // YUVJ420P is full range whatever the frame's range tag says, and anything but BT.709 gets
    // BT.601. An unspecified space thus means BT.601 here, but BT.709 for the other two formats.
    if (c.format == AV_PIX_FMT_YUVJ420P) {
        *bt601 = c.space != AVCOL_SPC_BT709;
        *full = true;
        return;
    }
    *bt601 = c.space == AVCOL_SPC_BT470BG || c.space == AVCOL_SPC_SMPTE170M || c.space == AVCOL_SPC_SMPTE240M;
    *full = c.range == AVCOL_RANGE_JPEG;
}

TEST_F(YuvPassTest, FlatPatchesMatchTheReferenceForEveryFormatColourSpaceAndRange) {
    const AVPixelFormat formats[] = {AV_PIX_FMT_YUV420P, AV_PIX_FMT_NV12, AV_PIX_FMT_YUVJ420P};
    const AVColorSpace spaces[] = {AVCOL_SPC_UNSPECIFIED, AVCOL_SPC_BT709, AVCOL_SPC_BT470BG, AVCOL_SPC_SMPTE170M};
    const AVColorRange ranges[] = {AVCOL_RANGE_UNSPECIFIED, AVCOL_RANGE_MPEG, AVCOL_RANGE_JPEG};
    for (AVPixelFormat format : formats) {
        // One pass and one target serve all twelve combinations of a format, so a matrix kept from
        // the previous frame would show up as wrong colours.
        auto pass = make_pass(format, &log_, &context_->pool());
        GLPassRenderTarget target(&context_->pool(), &log_);
        for (AVColorSpace space : spaces) {
            for (AVColorRange range : ranges) {
                const ColorCase c{format, space, range};
                SCOPED_TRACE(describe(c));
                // With an odd size the 4:2:0 chroma planes round up to 161x121, and column 320 has
                // chroma sample 160 to itself. The split at 160 falls between chroma samples 79
                // and 80.
                auto frame = test::make_yuv_frame(&log_, format, kWidth, kHeight, 27, patch_sample);
                frame->frame()->colorspace = space;
                frame->frame()->color_range = range;
                // The target outlives one combination, so it is reset before the next draw.
                target.reset();
                Image out = convert(*pass, frame.get(), target);
                ASSERT_EQ(out.width, kWidth);
                bool bt601 = false, full = false;
                expected_choice(c, &bt601, &full);
                test::ColorError error;
                // Columns 157 to 163 and rows 117 to 123 are left out, as colours of neighbouring
                // patches may mix there. The outer edges stay in, because that is where padding
                // would leak into the picture.
                for (int y = 0; y < kHeight; ++y) {
                    for (int x = 0; x < kWidth; ++x) {
                        // Flat: away from the patch borders, up to the picture's own edges.
                        if (std::abs(x - kSplitX) < 4 || std::abs(y - kSplitY) < 4)
                            continue;
                        const Expected e = reference_rgb(patch_sample(x, y), bt601, full);
                        error.add(out.at(x, y), e);
                    }
                }
                // The mean catches a slight shift of the whole picture. The worst error catches a
                // few bad pixels, which an average over 73,476 compared pixels would hide.
                EXPECT_LE(error.mean(), 1.0);
                EXPECT_LE(error.worst, 3.0) << "the last column and row hold the picture, not the padding";
            }
        }
    }
}

TEST_F(YuvPassTest, PlanesUploadTheirVisibleSizeAndLeaveTheUnpackAndBufferStateAtZero) {
    struct SizeCase {
        AVPixelFormat format;
        int width, height, padding;
    };
    // The sizes mix even and odd, with and without padding, down to a single pixel, where each
    // chroma plane is one sample as well.
    const SizeCase cases[] = {{AV_PIX_FMT_YUV420P, 1280, 720, 64}, {AV_PIX_FMT_YUV420P, 64, 481, 32},
                              {AV_PIX_FMT_NV12, 321, 241, 27},     {AV_PIX_FMT_NV12, 2, 2, 0},
                              {AV_PIX_FMT_YUVJ420P, 1, 1, 13},     {AV_PIX_FMT_YUVJ420P, 99, 3, 5}};
    for (const SizeCase &c : cases) {
        SCOPED_TRACE(std::string(av_get_pix_fmt_name(c.format)) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        auto pass = make_pass(c.format, &log_, &context_->pool());
        GLPassRenderTarget target(&context_->pool(), &log_);
        // The last two rows and columns (one chroma sample) differ from the
        // rest, so that a dropped chroma row or a squeezed picture shows.
        auto sample = [&](int x, int y) {
            // For a 1x1 picture the limit is -1, so the condition holds everywhere and the corner
            // patch fills the picture; the same goes for 2x2.
            return (y >= c.height - 2 || x >= c.width - 2) ? kPatches[1] : kPatches[3];
        };
        auto frame = test::make_yuv_frame(&log_, c.format, c.width, c.height, c.padding, sample);
        frame->frame()->color_range = AVCOL_RANGE_JPEG;
        Image out = convert(*pass, frame.get(), target);
        ASSERT_EQ(out.width, c.width);
        const test::Rgba corner = out.at(c.width - 1, c.height - 1);
        // The range was set to JPEG above, so full is true for all formats. The test sets no
        // colour space, and the expected matrix is the one expected_choice gives for an
        // unspecified space: BT.601 for YUVJ420P alone.
        const Expected e = reference_rgb(kPatches[1], c.format == AV_PIX_FMT_YUVJ420P, true);
        EXPECT_NEAR(corner.r, e.r, 3.0) << "bottom-right pixel";
        EXPECT_NEAR(corner.g, e.g, 3.0) << "bottom-right pixel";
        EXPECT_NEAR(corner.b, e.b, 3.0) << "bottom-right pixel";
        // Starting at -1 keeps a query that writes nothing from passing as zero. A row length left
        // set would skew later texture uploads in this context, and a bound array buffer would
        // turn client vertex pointers into buffer offsets.
        GLint array_buffer = -1, row_length = -1;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &array_buffer);
        glGetIntegerv(GL_UNPACK_ROW_LENGTH, &row_length);
        EXPECT_EQ(array_buffer, 0);
        EXPECT_EQ(row_length, 0);
        // The arrow calls the pass's own reset; the pass object itself lives until the end of the
        // round.
        pass->reset();
    }
}

TEST_F(YuvPassTest, OnlyItsOwnFormatIsProcessedAndMarkersPassThrough) {
    VideoTransformParams params(&log_);
    auto planar = make_pass(AV_PIX_FMT_YUV420P, &log_, &context_->pool());
    auto semi = make_pass(AV_PIX_FMT_NV12, &log_, &context_->pool());
    auto full = make_pass(AV_PIX_FMT_YUVJ420P, &log_, &context_->pool());
    auto frame = test::make_yuv_frame(&log_, AV_PIX_FMT_NV12, 16, 16, 0, patch_sample);
    EXPECT_FALSE(planar->is_need_process(frame.get(), &params));
    EXPECT_TRUE(semi->is_need_process(frame.get(), &params));
    EXPECT_FALSE(full->is_need_process(frame.get(), &params));
    // Disabling must win over a matching format: the same frame was accepted two lines earlier.
    semi->set_enable(false);
    EXPECT_FALSE(semi->is_need_process(frame.get(), &params));

    GLPassRenderTarget target(&context_->pool(), &log_);
    // The pass is still disabled here, and process is called without asking is_need_process. An
    // end marker must count as success although nothing is drawn, whereas a null frame must count
    // as failure.
    frame->set_wrapper_flag(WRAPPER_FLAG_END);
    EXPECT_TRUE(semi->process(frame.get(), &target, &params, 0, 0, RENDER_RATIO_FIT, 0));
    EXPECT_EQ(target.get_pre_pass_render_target_texture(), nullptr) << "nothing drawn for a marker";
    EXPECT_FALSE(semi->process(nullptr, &target, &params, 0, 0, RENDER_RATIO_FIT, 0));
}

TEST_F(YuvPassTest, AnExhaustedPoolFailsThePassWithoutDrawing) {
    // Every texture taken: the pass gets no planes and no target.
    while (context_->pool().get_gltexture()) {
    }
    auto pass = make_pass(AV_PIX_FMT_YUV420P, &log_, &context_->pool());
    GLPassRenderTarget target(&context_->pool(), &log_);
    VideoTransformParams params(&log_);
    auto frame = test::make_yuv_frame(&log_, AV_PIX_FMT_YUV420P, 16, 16, 0, patch_sample);
    // Called directly, because convert expects success.
    EXPECT_FALSE(pass->process(frame.get(), &target, &params, 0, 0, RENDER_RATIO_FIT, 0));
    EXPECT_FALSE(target.is_in_render());
    EXPECT_TRUE(logged("GLTextureManager size is error"));
}

}  // namespace
}  // namespace ZMedia
