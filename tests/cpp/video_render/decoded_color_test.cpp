/*
 * Decodes the first picture of several tagged clips and checks that the YUV to texture passes
 * convert it with the matrix and range each clip's case expects. The test reads the GL result back
 * and compares it with reference_rgb computed from the decoded planes themselves, so compression
 * losses do not count as colour errors. Decoder and pass share one VideoFrame: FFmpeg fills its
 * AVFrame, the pass uploads it, and the loop reads the same planes again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

#include "common/transform/video_transform_params.h"
#include "module/render/video/pass/gl_yuv_to_texture_pass.h"
#include "test_env.h"
#include "video_gl_support.h"

namespace ZMedia {
namespace {

// The first picture of a file, decoded by our FFmpeg build.
std::unique_ptr<VideoFrame> decode_first_frame(BaseLog *log, const std::string &path) {
    AVFormatContext *format = nullptr;
    // A failed open frees the context and leaves the pointer null, so this early return has
    // nothing to close.
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return nullptr;
    std::unique_ptr<VideoFrame> result;
    const AVCodec *codec = nullptr;
    // Without a video stream the index is negative, context stays null and the code falls through
    // to the clean-up with a null result.
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    AVCodecContext *context = index >= 0 ? avcodec_alloc_context3(codec) : nullptr;
    if (context && avcodec_parameters_to_context(context, format->streams[index]->codecpar) >= 0 &&
        avcodec_open2(context, codec, nullptr) >= 0) {
        auto wrapper = std::make_unique<VideoFrame>(log);
        AVPacket *packet = av_packet_alloc();
        bool got = false;
        // A decoder may need several packets before its first picture. Receive then fails, got
        // stays false and the loop feeds the next packet.
        while (!got && av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == index && avcodec_send_packet(context, packet) >= 0)
                got = avcodec_receive_frame(context, wrapper->frame()) >= 0;
            // av_read_frame hands out a new reference each time, so packets of other streams must
            // be released here too.
            av_packet_unref(packet);
        }
        // A null packet starts draining. A decoder that delays its output can still hold the
        // picture of a short clip when the file ends.
        if (!got && avcodec_send_packet(context, nullptr) >= 0)
            got = avcodec_receive_frame(context, wrapper->frame()) >= 0;
        av_packet_free(&packet);
        if (got)
            result = std::move(wrapper);
    }
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return result;
}

std::unique_ptr<IGLCanvasVideoRenderNodePass> pass_for(AVPixelFormat format, BaseLog *log, GLTextureManager *pool) {
    // YUVJ420P means full range by its pixel format alone. The plain YUV420P pass has to take
    // range and matrix from the frame's tags.
    if (format == AV_PIX_FMT_YUVJ420P)
        return std::make_unique<GLYUVJ420PToTextureVideoRenderNodePass>(log, nullptr, pool);
    return std::make_unique<GLYUV420PToTextureVideoRenderNodePass>(log, nullptr, pool);
}

class DecodedColorTest : public test::PassTest {};

TEST_F(DecodedColorTest, TaggedClipsConvertByTheirColourSpaceAndRange) {
    struct Case {
        const char *file;
        bool bt601;
        bool full;
    };
    const Case cases[] = {
        {"render_h264_bt709_tv.mp4", false, false},   {"render_h264_bt470bg.mp4", true, false},
        {"render_h264_smpte170m_pc.mp4", true, true}, {"render_h264_yuvj420p.mp4", true, true},
        {"render_hevc_bt709_pc.mp4", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        auto frame = decode_first_frame(&log_, test::fixture(c.file));
        ASSERT_NE(frame, nullptr);
        const AVFrame *picture = frame->frame();
        const AVPixelFormat format = static_cast<AVPixelFormat>(picture->format);
        ASSERT_TRUE(format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P) << av_get_pix_fmt_name(format);
        auto pass = pass_for(format, &log_, &context_->pool());
        GLPassRenderTarget target(&context_->pool(), &log_);
        VideoTransformParams params(&log_);
        ASSERT_TRUE(pass->is_need_process(frame.get(), &params));
        ASSERT_TRUE(pass->process(frame.get(), &target, &params, 0, 0, RENDER_RATIO_FIT, 0));
        const test::Image out =
            test::read_texture(target.get_pre_pass_render_target_texture(), picture->width, picture->height);
        test::ColorError error;
        for (int y = 2; y < picture->height - 2; ++y) {
            for (int x = 2; x < picture->width - 2; ++x) {
                // Chroma has half the resolution both ways: pixel (5, 7) takes its U and V from
                // (2, 3). Rows are stepped by linesize because FFmpeg may pad them beyond the
                // width.
                const test::Yuv yuv{picture->data[0][y * picture->linesize[0] + x],
                                    picture->data[1][(y / 2) * picture->linesize[1] + x / 2],
                                    picture->data[2][(y / 2) * picture->linesize[2] + x / 2]};
                const test::Expected e = test::reference_rgb(yuv, c.bt601, c.full);
                error.add(out.at(x, y), e);
            }
        }
        // The mean catches a slight shift of the whole picture, the worst value a single wrong
        // pixel.
        EXPECT_LE(error.mean(), 1.0);
        EXPECT_LE(error.worst, 3.0);
    }
}

}  // namespace
}  // namespace ZMedia
