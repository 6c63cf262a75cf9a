#pragma once

#include "common/graphics/opengl/i_gl_render_enviroment.h"
#include "module/render/video/pass/gl_draw_pass.h"
#include "module/render/video/pass/gl_quad_buffers.h"

namespace ZMedia {

// Recolours the picture for a colour-vision deficiency: every pixel as a row
// vector times the type's matrix.
class GLBlindVideRenderNodePass : public GLDrawPass {
public:
    // Column by column.
    static const float RED_BLIND_LEVEL_10_COLOR_CONVERT_MATRIX[16];
    static const float GREEN_BLIND_LEVEL_10_COLOR_CONVERT_MATRIX[16];
    static const float BLUE_BLIND_LEVEL_10_COLOR_CONVERT_MATRIX[16];

    GLBlindVideRenderNodePass(IGLRenderEnviroment *environment, BaseLog *log, GLTextureManager *texture_manager);

    bool is_need_process(VideoFrame *frame, VideoTransformParams *params) override;
    // The matrix of a type; null for type 0.
    static const float *matrix_for(int blind_type);

protected:
    bool draw(VideoFrame *frame, GLPassRenderTarget *target, VideoTransformParams *params, int view_width,
              int view_height, RenderRatio ratio) override;
    bool create_resource() override;
    void destroy_own_resource() override { quad_.destroy(); }

private:
    GLQuadBuffers quad_;
};

}  // namespace ZMedia
