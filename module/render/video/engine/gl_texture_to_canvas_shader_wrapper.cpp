/*
 * Copies a texture unchanged onto the bound framebuffer, using a shader and a quad that are built
 * on the first render(). A GL context must be current for render() and clear_resource(); after the
 * latter, the next render() builds both again.
 */
#include "module/render/video/engine/gl_texture_to_canvas_shader_wrapper.h"

#include "common/log/base_log.h"

namespace ZMedia {

namespace {

const char *const kFragment =
    "precision mediump float;\nvarying vec2 texture_Out;\nuniform sampler2D tex_rgba;\nvoid main(void)\n{\n"
    "    gl_FragColor = texture2D(tex_rgba, texture_Out);\n}\n";

}  // namespace

bool GLTextureToCanvasShaderWrapper::check_init_shader() {
    if (shader_)
        return true;
    shader_ = std::make_unique<GLShader>(log_, GLQuadBuffers::VERTEX_SOURCE, kFragment, "");
    if (!shader_->compile()) {
        ZLOG(log_, LOG_LEVEL_ERROR, "compile failed");
        return false;
    }
    ZLOG(log_, LOG_LEVEL_DEBUG, "compile success");
    create_resource();
    return true;
}

bool GLTextureToCanvasShaderWrapper::render(GL2DTexture *texture) {
    if (!texture || !check_init_shader())
        return false;
    if (!shader_->use())
        return false;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->texture_id());
    // The value is the texture unit, so it has to match GL_TEXTURE0 above.
    shader_->set_integer("tex_rgba", 0);
    quad_.draw(*shader_, "aPosition", "textureCoordinate");
    glBindTexture(GL_TEXTURE_2D, 0);
    // Blocks until the GPU has finished reading the texture, which the node hands back for reuse
    // right after this call.
    glFinish();
    return true;
}

void GLTextureToCanvasShaderWrapper::clear_resource() {
    quad_.destroy();
    shader_.reset();
}

}  // namespace ZMedia
