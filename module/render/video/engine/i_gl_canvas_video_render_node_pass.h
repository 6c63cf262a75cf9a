#pragma once

#include "module/render/video/engine/render_ratio.h"
#include "module/render/video/engine/video_frame.h"

namespace ZMedia {

class GLPassRenderTarget;
class VideoTransformParams;

// One step of the video node's chain. Runs on the render thread with the
// window's context current; GL objects are made on first use.
class IGLCanvasVideoRenderNodePass {
public:
    virtual ~IGLCanvasVideoRenderNodePass() = default;
    // Releases the pass's GL objects (the context they live in is current).
    virtual bool reset() = 0;
    // The context changed: objects that belong to one context (framebuffers)
    // are made again on the next process; shared ones are kept.
    virtual void forget_context_objects() = 0;
    virtual void set_enable(bool enable) = 0;
    virtual bool is_enable() = 0;
    virtual const char *name() = 0;
    virtual bool process(VideoFrame *frame, GLPassRenderTarget *target, VideoTransformParams *params,
                         int view_width, int view_height, RenderRatio ratio, unsigned serial) = 0;
    virtual bool is_need_process(VideoFrame *frame, VideoTransformParams *params) = 0;
};

}  // namespace ZMedia
