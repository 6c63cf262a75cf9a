#pragma once

namespace ZMedia {

// Colour-vision filter.
enum BlindTypeSetting {
    BLIND_TYPE_NONE = 0,
    BLIND_TYPE_RED = 1,
    BLIND_TYPE_GREEN = 2,
    BLIND_TYPE_BLUE = 3,
};

}  // namespace ZMedia
