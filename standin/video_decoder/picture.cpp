// A decoded frame as the RGBA picture the decoder renders: the colour matrix,
// offsets and row order of the player's YUV passes (top row first).
#include <algorithm>
#include <cmath>

#include "vdec_standin/video_decoder_standin.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace ZMedia::standin::vdec {

namespace {

// Column by column, as the passes' mat3; applied to (Y, U, V) minus the offset.
struct Matrix {
    float m[9];
    float offset_y;
};
constexpr Matrix kBt601Limited = {{1.164f, 1.164f, 1.164f, 0.0f, -0.392f, 2.017f, 1.596f, -0.813f, 0.0f},
                                  0.0627451f};
constexpr Matrix kBt601Full = {{1.0f, 1.0f, 1.0f, 0.0f, -0.343f, 1.765f, 1.4f, -0.711f, 0.0f}, 0.0f};
constexpr Matrix kBt709Limited = {{1.164f, 1.164f, 1.164f, 0.0f, -0.213f, 2.112f, 1.793f, -0.533f, 0.0f},
                                  0.0627451f};

const Matrix &choose(const AVFrame *frame) {
    if (frame->format == AV_PIX_FMT_YUVJ420P)
        return kBt601Full;
    if (frame->colorspace == AVCOL_SPC_SMPTE170M || frame->colorspace == AVCOL_SPC_SMPTE240M)
        return frame->color_range == AVCOL_RANGE_MPEG ? kBt601Limited : kBt601Full;
    return kBt709Limited;
}

uint8_t to_byte(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Picture to_picture(const AVFrame *frame) {
    Picture picture;
    picture.width = frame->width;
    picture.height = frame->height;
    picture.pts = frame->pts;
    picture.rgba.assign(static_cast<size_t>(frame->width) * frame->height * 4, 0);
    const bool planar = frame->format == AV_PIX_FMT_YUV420P || frame->format == AV_PIX_FMT_YUVJ420P;
    const bool nv12 = frame->format == AV_PIX_FMT_NV12;
    if (!planar && !nv12)
        return picture;  // no other layout reaches the stand-in: black
    const Matrix &mat = choose(frame);
    for (int row = 0; row < frame->height; ++row) {
        const uint8_t *y_row = frame->data[0] + static_cast<ptrdiff_t>(row) * frame->linesize[0];
        const uint8_t *u_row = frame->data[1] + static_cast<ptrdiff_t>(row / 2) * frame->linesize[1];
        const uint8_t *v_row = planar ? frame->data[2] + static_cast<ptrdiff_t>(row / 2) * frame->linesize[2] : nullptr;
        uint8_t *out = picture.rgba.data() + static_cast<size_t>(row) * frame->width * 4;
        for (int col = 0; col < frame->width; ++col) {
            const float y = y_row[col] / 255.0f - mat.offset_y;
            const float u = (planar ? u_row[col / 2] : u_row[col / 2 * 2]) / 255.0f - 0.5f;
            const float v = (planar ? v_row[col / 2] : u_row[col / 2 * 2 + 1]) / 255.0f - 0.5f;
            out[col * 4 + 0] = to_byte(mat.m[0] * y + mat.m[3] * u + mat.m[6] * v);
            out[col * 4 + 1] = to_byte(mat.m[1] * y + mat.m[4] * u + mat.m[7] * v);
            out[col * 4 + 2] = to_byte(mat.m[2] * y + mat.m[5] * u + mat.m[8] * v);
            out[col * 4 + 3] = 255;
        }
    }
    return picture;
}

}  // namespace ZMedia::standin::vdec
