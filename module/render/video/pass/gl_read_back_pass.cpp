/*
 * Copies a rectangle of a texture into client memory: the texture is attached to the framebuffer
 * that the object keeps between calls, read with glReadPixels, and the framebuffer binding is put
 * back to 0.
 */
#include "module/render/video/pass/gl_read_back_pass.h"

#include <new>

#include "common/log/base_log.h"

namespace ZMedia {

bool GLReadBackPass::reset() {
    framebuffer_.destroy();
    return true;
}

std::unique_ptr<uint8_t[]> GLReadBackPass::read_rgba(GL2DTexture *source, int x, int y, int width, int height,
                                                     bool *incomplete) {
    *incomplete = false;
    if (!framebuffer_.attach(source, log_, false)) {
        *incomplete = true;
        return nullptr;
    }
    std::unique_ptr<uint8_t[]> pixels;
    // The cast makes the product size_t from the first multiplication on, and nothrow turns a
    // failed allocation into null.
    if (width > 0 && height > 0)
        pixels.reset(new (std::nothrow) uint8_t[static_cast<size_t>(width) * height * BYTES_PER_PIXEL]);
    if (pixels) {
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.get());
        ZLOG(log_, LOG_LEVEL_DEBUG, "glReadPixels error=%d", static_cast<int>(glGetError()));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return pixels;
}

}  // namespace ZMedia
