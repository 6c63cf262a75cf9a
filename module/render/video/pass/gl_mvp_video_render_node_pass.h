#pragma once

#include "common/graphics/opengl/i_gl_render_enviroment.h"
#include "module/render/video/pass/gl_draw_pass.h"
#include "module/render/video/pass/gl_mvp_matrix_calculater.h"
#include "module/render/video/pass/texture_coordinate_calculater.h"

namespace ZMedia {

// Draws the picture into a texture of the view's size, placed by the ratio
// and turned by the frame's rotation, black around it; records the picture's
// on-screen size in the target. Always runs.
class GLMVPVideoRenderNodePass : public GLDrawPass {
public:
    GLMVPVideoRenderNodePass(BaseLog *log, IGLRenderEnviroment *environment, GLTextureManager *texture_manager);

    void set_enable(bool) override {}
    bool is_enable() override { return true; }
    bool is_need_process(VideoFrame *, VideoTransformParams *) override { return true; }

protected:
    bool draw(VideoFrame *frame, GLPassRenderTarget *target, VideoTransformParams *params, int view_width,
              int view_height, RenderRatio ratio) override;
    bool create_resource() override { return true; }
    void destroy_own_resource() override {}

private:
    GLMVPMatrixCalculater matrix_calculater_;
    TextureCoordinateCalculater texture_coordinate_calculater_;
    float texture_coordinates_[8] = {};
};

}  // namespace ZMedia
