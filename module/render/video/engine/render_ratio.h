#pragma once

namespace ZMedia {

// How the picture is placed in the view.
enum RenderRatio {
    // Fit inside the view keeping the aspect ratio (also any unknown value).
    RENDER_RATIO_FIT = 1,
    // Stretch over the whole view.
    RENDER_RATIO_STRETCH = 2,
    // Fill the view keeping the aspect ratio; the overflow is cut.
    RENDER_RATIO_FILL = 3,
    RENDER_RATIO_FIT_16_9 = 4,
    RENDER_RATIO_FIT_4_3 = 5,
};

}  // namespace ZMedia
