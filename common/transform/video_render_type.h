#pragma once

namespace ZMedia {

enum VideoRenderType : int {
    VIDEO_RENDER_TYPE_PLAIN = 0,
    // Equirectangular 360-degree video.
    VIDEO_RENDER_TYPE_PANORAMA = 1,
};

}  // namespace ZMedia
