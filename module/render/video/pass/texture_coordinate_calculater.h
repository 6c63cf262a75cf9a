#pragma once

#include "common/log/logable.h"

namespace ZMedia {

// Texture coordinates of the strip quad that show `width` of `stride`
// columns, with texture row 0 (the picture's top) at the top.
class TextureCoordinateCalculater : public Logable {
public:
    explicit TextureCoordinateCalculater(BaseLog *log) : Logable(log) {}

    // Eight floats: bottom-left, bottom-right, top-left, top-right.
    void calculate_texture_coordinate(float *out, int stride, int width) const;
};

}  // namespace ZMedia
