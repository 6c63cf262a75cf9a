/*
 * Creates a framebuffer lazily and points it at whichever texture is to be drawn into, so one
 * object serves changing targets.
 */
#include "module/render/video/pass/gl_pass_framebuffer.h"

#include "common/graphics/opengl/gl_2d_texture.h"
#include "common/log/base_log.h"

namespace ZMedia {

bool GLPassFramebuffer::attach(GL2DTexture *texture, BaseLog *log, bool log_incomplete) {
    if (framebuffer_ == 0)
        glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->texture_id(), 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE)
        return true;
    if (log_incomplete)
        ZLOG(log, LOG_LEVEL_ERROR, "frame buffer status error=%d", static_cast<int>(status));
    // On failure no half-attached framebuffer stays bound for later draws.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
}

void GLPassFramebuffer::destroy() {
    // After forget() the name is 0, so nothing is deleted in a context that did not make it.
    if (framebuffer_ != 0)
        glDeleteFramebuffers(1, &framebuffer_);
    framebuffer_ = 0;
}

}  // namespace ZMedia
