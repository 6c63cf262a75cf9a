/*
 * Rotates pool textures between three roles: current target, previous output and spare. A pass
 * calls begin_render(), draws while reading the previous output, then calls end_render(). With
 * passes 1 to 3, the first writes A, the second reads A and writes B, and the third reads B and
 * writes A again, so two textures serve a chain of any length.
 */
#include "module/render/video/engine/gl_pass_render_target.h"

#include "common/log/base_log.h"

namespace ZMedia {

GLPassRenderTarget::GLPassRenderTarget(GLTextureManager *texture_manager, BaseLog *log)
    : Logable(log), texture_manager_(texture_manager) {}

bool GLPassRenderTarget::begin_render(GL2DTexture **out) {
    if (in_render_) {
        ZLOG(log_, LOG_LEVEL_ERROR, "render target begin render call error");
        return false;
    }
    current_target_ = get_inner_render_target();
    if (!current_target_)
        return false;
    *out = current_target_;
    in_render_ = true;
    return true;
}

bool GLPassRenderTarget::end_render() {
    if (!in_render_) {
        ZLOG(log_, LOG_LEVEL_ERROR, "render target end render call error");
        return false;
    }
    // The old output becomes a spare here and not in begin_render(), because the pass may read it
    // until its draw is over; otherwise it could be handed out as its own target.
    if (previous_output_)
        spare_textures_.push_back(previous_output_);
    previous_output_ = current_target_;
    current_target_ = nullptr;
    in_render_ = false;
    return true;
}

GL2DTexture *GLPassRenderTarget::get_inner_render_target() {
    // The pool is asked only when no spare is left, which stops the number of textures growing
    // with each frame.
    if (spare_textures_.empty())
        return create_inner_render_target();
    GL2DTexture *texture = spare_textures_.front();
    spare_textures_.pop_front();
    return texture;
}

GL2DTexture *GLPassRenderTarget::create_inner_render_target() {
    return texture_manager_ ? texture_manager_->get_gltexture() : nullptr;
}

bool GLPassRenderTarget::recycle_inner_render_target(GL2DTexture *texture) {
    if (!texture)
        return false;
    spare_textures_.push_back(texture);
    return true;
}

bool GLPassRenderTarget::reset() {
    if (previous_output_)
        spare_textures_.push_back(previous_output_);
    previous_output_ = nullptr;
    return true;
}

void GLPassRenderTarget::set_render_target_size(int width, int height) {
    width_ = width;
    height_ = height;
}

void GLPassRenderTarget::clear_resource() {
    // Only pointers are dropped here; the textures themselves belong to the pool.
    spare_textures_.clear();
    current_target_ = nullptr;
    previous_output_ = nullptr;
    in_render_ = false;
    width_ = 0;
    height_ = 0;
}

}  // namespace ZMedia
