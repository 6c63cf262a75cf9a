#pragma once

#include "module/render/video/engine/video_frame.h"

namespace ZMedia {

// What the video sub render sees of the node: the frame to draw.
class ICanvasVideoRenderNodeInterface {
public:
    virtual ~ICanvasVideoRenderNodeInterface() = default;
    // Null allowed; the frame stays owned by the caller.
    virtual void update(VideoFrame *frame) = 0;
};

}  // namespace ZMedia
