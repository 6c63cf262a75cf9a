#pragma once

namespace ZMedia {

class NumberUtils {
public:
    // True when |a - b| is below FLT_EPSILON.
    static bool float_equal(float a, float b);
};

}  // namespace ZMedia
