#pragma once

#include "common/graphics/opengl/gl_texture_manager.h"
#include "module/render/video/pass/gl_read_back_pass.h"

namespace ZMedia {

// Hands the converted frame, at the frame's size, to the listeners as I420,
// NV21 or RGBA bytes while the raw video-data callback is on.
class GLVideoDataCallbackRenderNodePass : public GLReadBackPass {
public:
    GLVideoDataCallbackRenderNodePass(GLTextureManager *texture_manager, BaseLog *log);

    bool is_need_process(VideoFrame *frame, VideoTransformParams *params) override;
    bool process(VideoFrame *frame, GLPassRenderTarget *target, VideoTransformParams *params, int view_width,
                 int view_height, RenderRatio ratio, unsigned serial) override;
};

}  // namespace ZMedia
