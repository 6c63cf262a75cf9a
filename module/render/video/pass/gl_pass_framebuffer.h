#pragma once

#include <GLES3/gl3.h>

namespace ZMedia {

class BaseLog;
class GL2DTexture;

// A pass's framebuffer. Framebuffers belong to one context: after a context
// change the old name means nothing (or another object) in the new one, so
// it is forgotten, not deleted, and a new one is made on next use.
class GLPassFramebuffer {
public:
    GLPassFramebuffer() = default;
    GLPassFramebuffer(const GLPassFramebuffer &) = delete;
    GLPassFramebuffer &operator=(const GLPassFramebuffer &) = delete;

    // Binds the framebuffer (made on first use) with the texture as colour
    // attachment 0; false, logged with the status and framebuffer 0 bound,
    // when incomplete.
    bool attach(GL2DTexture *texture, BaseLog *log, bool log_incomplete = true);
    // Deletes it in the current context, which is the one it was made in.
    void destroy();
    void forget() { framebuffer_ = 0; }
    bool is_created() const { return framebuffer_ != 0; }

private:
    GLuint framebuffer_ = 0;
};

}  // namespace ZMedia
