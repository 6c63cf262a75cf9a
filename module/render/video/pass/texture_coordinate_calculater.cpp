/*
 * Ends the quad's right edge at width / stride, cutting off padding columns: 720 of 768 gives
 * 0.9375, and a stride of zero or less gives 1.
 */
#include "module/render/video/pass/texture_coordinate_calculater.h"

namespace ZMedia {

void TextureCoordinateCalculater::calculate_texture_coordinate(float *out, int stride, int width) const {
    const float c = stride > 0 ? static_cast<float>(width) / static_cast<float>(stride) : 1.0f;
    const float coordinates[8] = {0, 1, c, 1, 0, 0, c, 0};
    for (int i = 0; i < 8; ++i)
        out[i] = coordinates[i];
}

}  // namespace ZMedia
