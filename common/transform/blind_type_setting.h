#pragma once

namespace ZMedia {

// Colour-vision filter. Any int may arrive from the application; every
// non-zero value beyond these draws as blue.
enum BlindTypeSetting : int {
    BLIND_TYPE_NONE = 0,
    BLIND_TYPE_RED = 1,
    BLIND_TYPE_GREEN = 2,
    BLIND_TYPE_BLUE = 3,
};

}  // namespace ZMedia
