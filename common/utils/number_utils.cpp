/*
 * Compares floats with a fixed absolute tolerance; a NaN equals nothing.
 */
#include "common/utils/number_utils.h"

#include <cfloat>
#include <cmath>

namespace ZMedia {

bool NumberUtils::float_equal(float a, float b) { return std::fabs(a - b) < FLT_EPSILON; }

}  // namespace ZMedia
