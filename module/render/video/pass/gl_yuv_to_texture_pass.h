#pragma once

#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
}

#include "common/graphics/opengl/i_gl_render_enviroment.h"
#include "module/render/video/pass/gl_draw_pass.h"
#include "module/render/video/pass/gl_quad_buffers.h"
#include "module/render/video/pass/yuv_color_conversion.h"

namespace ZMedia {

// Uploads a software frame's planes at their visible size and converts them
// to an RGBA texture of the frame's size. The three pixel formats differ in
// their planes and their colour choice only.
class GLYUVToTexturePass : public GLDrawPass {
public:
    struct Plane {
        const char *sampler;
        // GL_LUMINANCE (one byte a texel) or GL_LUMINANCE_ALPHA (two).
        GLenum format;
        bool chroma;
    };
    using ColorChoice = YUVColorConversion (*)(const AVFrame *);

    GLYUVToTexturePass(BaseLog *log, GLTextureManager *texture_manager, const char *name, AVPixelFormat format,
                       const char *fragment_source, std::vector<Plane> planes, ColorChoice color_choice);

    bool is_need_process(VideoFrame *frame, VideoTransformParams *params) override;

protected:
    bool draw(VideoFrame *frame, GLPassRenderTarget *target, VideoTransformParams *params, int view_width,
              int view_height, RenderRatio ratio) override;
    bool create_resource() override;
    void destroy_own_resource() override;

private:
    bool has_plane_textures() const;
    void upload_planes(const AVFrame *frame);

    AVPixelFormat format_;
    std::vector<Plane> planes_;
    ColorChoice color_choice_;
    std::vector<GL2DTexture *> plane_textures_;
    GLQuadBuffers quad_;
};

class GLYUV420PToTextureVideoRenderNodePass : public GLYUVToTexturePass {
public:
    GLYUV420PToTextureVideoRenderNodePass(BaseLog *log, IGLRenderEnviroment *environment,
                                          GLTextureManager *texture_manager);
};

class GLNV12ToTextureVideoRenderNodePass : public GLYUVToTexturePass {
public:
    GLNV12ToTextureVideoRenderNodePass(IGLRenderEnviroment *environment, GLTextureManager *texture_manager,
                                       BaseLog *log);
};

class GLYUVJ420PToTextureVideoRenderNodePass : public GLYUVToTexturePass {
public:
    GLYUVJ420PToTextureVideoRenderNodePass(BaseLog *log, IGLRenderEnviroment *environment,
                                           GLTextureManager *texture_manager);
};

}  // namespace ZMedia
