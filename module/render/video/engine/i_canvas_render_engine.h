#pragma once

#include "common/log/logable.h"
#include "module/render/video/engine/render_ratio.h"

namespace ZMedia {

class VideoTransformParams;

// The drawing side of the render thread.
class ICanvasRenderEngine : public Logable {
public:
    explicit ICanvasRenderEngine(BaseLog *log) : Logable(log) {}
    ~ICanvasRenderEngine() override = default;

    virtual bool render() = 0;
    virtual bool is_valid() = 0;
    virtual void clear_render() = 0;
    virtual bool clear_resource() = 0;
    // (height, width), as the size command passes them.
    virtual void update_render_view_size(int height, int width) = 0;
    virtual void update_render_ratio(RenderRatio ratio) = 0;
    virtual void update_video_transform_params(VideoTransformParams *params) = 0;
    // Something that changes the picture without a new frame arrived since the
    // last render: window, view size, ratio, transform parameters, or a
    // pending screenshot.
    virtual bool has_pending_change() = 0;
};

}  // namespace ZMedia
