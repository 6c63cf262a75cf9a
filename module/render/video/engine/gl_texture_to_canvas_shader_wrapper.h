#pragma once

#include <memory>

#include "common/graphics/opengl/gl_2d_texture.h"
#include "common/graphics/opengl/gl_shader.h"
#include "common/log/logable.h"
#include "module/render/video/pass/gl_quad_buffers.h"

namespace ZMedia {

// Draws a texture over the whole bound framebuffer with the current viewport.
class GLTextureToCanvasShaderWrapper : public Logable {
public:
    explicit GLTextureToCanvasShaderWrapper(BaseLog *log) : Logable(log) {}

    bool render(GL2DTexture *texture);
    bool check_init_shader();
    void create_resource() { quad_.create(); }
    void clear_resource();

private:
    std::unique_ptr<GLShader> shader_;
    GLQuadBuffers quad_;
};

}  // namespace ZMedia
