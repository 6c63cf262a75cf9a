/*
 * Derives the YUV to RGB matrix and offset from the luma weights of red and blue. The two frame
 * functions choose weights and range from the picture's metadata, and make does the arithmetic.
 */
#include "module/render/video/pass/yuv_color_conversion.h"

namespace ZMedia {

namespace {

constexpr double kBt601Kr = 0.299, kBt601Kb = 0.114;
constexpr double kBt709Kr = 0.2126, kBt709Kb = 0.0722;

bool is_bt601(AVColorSpace space) {
    return space == AVCOL_SPC_BT470BG || space == AVCOL_SPC_SMPTE170M || space == AVCOL_SPC_SMPTE240M;
}

}  // namespace

YUVColorConversion YUVColorConversion::make(double kr, double kb, bool full_range) {
    const double kg = 1.0 - kr - kb;
    // Limited range: Y over 219 of 255 steps from 16, chroma over 224.
    const double y_scale = full_range ? 1.0 : 255.0 / 219.0;
    const double c_scale = full_range ? 1.0 : 255.0 / 224.0;
    // For BT.601 in limited range this gives 2 * 0.701 * 255 / 224, about 1.596, and u_to_b about
    // 2.017.
    const double v_to_r = 2.0 * (1.0 - kr) * c_scale;
    const double u_to_b = 2.0 * (1.0 - kb) * c_scale;
    const double u_to_g = -u_to_b * kb / kg;
    const double v_to_g = -v_to_r * kr / kg;
    YUVColorConversion conversion;
    // glm takes columns, so the three vectors are the contributions of Y, U and V to red, green
    // and blue.
    conversion.matrix = glm::mat3(glm::vec3(y_scale, y_scale, y_scale), glm::vec3(0.0, u_to_g, u_to_b),
                                  glm::vec3(v_to_r, v_to_g, 0.0));
    conversion.offset = glm::vec3(full_range ? 0.0f : 16.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f);
    return conversion;
}

// An unspecified colour space therefore gets BT.709 here but BT.601 in for_full_range_frame.
YUVColorConversion YUVColorConversion::for_frame(const AVFrame *frame) {
    const bool bt601 = is_bt601(frame->colorspace);
    return make(bt601 ? kBt601Kr : kBt709Kr, bt601 ? kBt601Kb : kBt709Kb, frame->color_range == AVCOL_RANGE_JPEG);
}

YUVColorConversion YUVColorConversion::for_full_range_frame(const AVFrame *frame) {
    const bool bt709 = frame->colorspace == AVCOL_SPC_BT709;
    return make(bt709 ? kBt709Kr : kBt601Kr, bt709 ? kBt709Kb : kBt601Kb, true);
}

}  // namespace ZMedia
