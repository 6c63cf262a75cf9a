#pragma once

#include "common/graphics/opengl/gl_texture_manager.h"
#include "module/render/video/pass/gl_read_back_pass.h"

namespace ZMedia {

// Reads the picture shown in the view once per screenshot request, without
// the bars around it, top row first.
class GLShootVideoRenderNodePass : public GLReadBackPass {
public:
    GLShootVideoRenderNodePass(GLTextureManager *texture_manager, BaseLog *log);

    bool is_need_process(VideoFrame *frame, VideoTransformParams *params) override;
    bool process(VideoFrame *frame, GLPassRenderTarget *target, VideoTransformParams *params, int view_width,
                 int view_height, RenderRatio ratio, unsigned serial) override;
};

}  // namespace ZMedia
