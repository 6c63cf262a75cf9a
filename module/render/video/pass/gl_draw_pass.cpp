/*
 * Runs the sequence common to the texture-drawing passes. process() turns away null frames and
 * markers, builds the shader and the pass's own resources on first use, then hands over to the
 * pass's draw(). A draw() brackets its work with begin_draw() and end_draw(), which own the target
 * from begin_render to end_render, and picks its source with input_texture(). GL calls are made
 * throughout, so a context has to be current.
 */
#include "module/render/video/pass/gl_draw_pass.h"

#include "common/log/base_log.h"
#include "module/render/video/engine/gl_pass_render_target.h"

namespace ZMedia {

GLDrawPass::GLDrawPass(BaseLog *log, GLTextureManager *texture_manager, const char *name, std::string vertex_source,
                       std::string fragment_source)
    : Logable(log),
      texture_manager_(texture_manager),
      name_(name),
      vertex_source_(std::move(vertex_source)),
      fragment_source_(std::move(fragment_source)) {}

bool GLDrawPass::reset() {
    destory_resource();
    return true;
}

void GLDrawPass::destory_resource() {
    // Own resources are given back only when create_resource() succeeded; the shader and
    // framebuffer are dropped either way, so the next process() builds everything again.
    if (created_)
        destroy_own_resource();
    framebuffer_.destroy();
    shader_.reset();
    created_ = false;
}

bool GLDrawPass::check_init_shader() {
    if (shader_)
        return true;
    shader_ = std::make_unique<GLShader>(log_, vertex_source_, fragment_source_, "");
    if (!shader_->compile()) {
        ZLOG(log_, LOG_LEVEL_ERROR, "compile failed");
        return false;
    }
    ZLOG(log_, LOG_LEVEL_DEBUG, "compile success");
    created_ = create_resource();
    return created_;
}

bool GLDrawPass::process(VideoFrame *frame, GLPassRenderTarget *target, VideoTransformParams *params,
                         int view_width, int view_height, RenderRatio ratio, unsigned) {
    if (!frame)
        return false;
    if (frame->wrapper_flag() != WRAPPER_FLAG_DATA)
        return true;
    if (!check_init_shader())
        return false;
    return draw(frame, target, params, view_width, view_height, ratio);
}

bool GLDrawPass::begin_draw(GLPassRenderTarget *target, int width, int height) {
    GL2DTexture *texture = nullptr;
    if (!target->begin_render(&texture))
        return false;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->texture_id());
    // A null pointer allocates storage without filling it. This has to precede attach(), since a
    // texture without a size makes the framebuffer incomplete.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!framebuffer_.attach(texture, log_)) {
        target->end_render();
        return false;
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(0, 0, width, height);
    // attach() has left the framebuffer bound, so giving up from here on must unbind it as well as
    // end the target.
    if (!shader_->use()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        target->end_render();
        return false;
    }
    return true;
}

void GLDrawPass::end_draw(GLPassRenderTarget *target) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Blocks until the GPU has executed the draw, so the target is ended with its pixels complete.
    glFinish();
    target->end_render();
}

GL2DTexture *GLDrawPass::input_texture(VideoFrame *frame, GLPassRenderTarget *target) {
    GL2DTexture *previous = target->get_pre_pass_render_target_texture();
    if (previous)
        return previous;
    return frame->texture();
}

void GLDrawPass::bind_input(GL2DTexture *texture, const char *sampler) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->texture_id());
    shader_->set_integer(sampler, 0);
}

}  // namespace ZMedia
