#pragma once

#include <glm/glm.hpp>

extern "C" {
#include <libavutil/frame.h>
}

namespace ZMedia {

// The matrix and offset that turn a frame's normalised Y, U, V samples into
// RGB: RGB = matrix * (YUV - offset).
struct YUVColorConversion {
    glm::mat3 matrix;
    glm::vec3 offset;

    // BT.601 for colour spaces BT.470BG, SMPTE 170M and 240M, BT.709
    // otherwise; full range only when the frame says JPEG.
    static YUVColorConversion for_frame(const AVFrame *frame);
    // yuvj420p is full range whatever it says; BT.709 only when it says so.
    static YUVColorConversion for_full_range_frame(const AVFrame *frame);
    // From the luma weights of red and blue.
    static YUVColorConversion make(double kr, double kb, bool full_range);
};

}  // namespace ZMedia
