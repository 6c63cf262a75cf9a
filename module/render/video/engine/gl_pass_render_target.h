#pragma once

#include <list>

#include "common/graphics/opengl/gl_2d_texture.h"
#include "common/graphics/opengl/gl_texture_manager.h"
#include "common/log/logable.h"

namespace ZMedia {

// Hands the passes their target textures and passes each pass's result to
// the next one (ping-pong). Every texture belongs to the pool; textures taken
// are kept as spares for later draws.
class GLPassRenderTarget : public Logable {
public:
    GLPassRenderTarget(GLTextureManager *texture_manager, BaseLog *log);

    // A spare or pool texture becomes the current target; false when already
    // in render or none is left.
    bool begin_render(GL2DTexture **out);
    // The current target becomes the previous output.
    bool end_render();
    bool is_in_render() const { return in_render_; }

    GL2DTexture *get_pre_pass_render_target_texture() const { return previous_output_; }
    GL2DTexture *get_inner_render_target();
    GL2DTexture *create_inner_render_target();
    bool recycle_inner_render_target(GL2DTexture *texture);

    // The previous output goes back to the spares.
    bool reset();
    void set_render_target_size(int width, int height);
    int get_render_target_width() const { return width_; }
    int get_render_target_height() const { return height_; }
    // Forgets every texture (the pool keeps them).
    void clear_resource();

private:
    std::list<GL2DTexture *> spare_textures_;
    GLTextureManager *texture_manager_;
    GL2DTexture *current_target_ = nullptr;
    GL2DTexture *previous_output_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool in_render_ = false;
};

}  // namespace ZMedia
