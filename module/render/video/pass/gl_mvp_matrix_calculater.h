#pragma once

#include <glm/glm.hpp>

#include "common/log/logable.h"
#include "module/render/video/engine/render_ratio.h"

namespace ZMedia {

// Places a picture in the view: the quad's vertices, the matrix that scales
// and turns it, and the picture's size on screen in pixels.
class GLMVPMatrixCalculater : public Logable {
public:
    explicit GLMVPMatrixCalculater(BaseLog *log);

    void set_screen_size(int width, int height);
    void set_texture_size(int width, int height);
    void set_aspect_ratio(RenderRatio ratio);
    void set_rotation(float z);
    void set_rotation(float x, float y, float z);
    void set_translate(float x, float y);
    void set_scale(float x, float y);
    void set_scale(float x, float y, float z);
    void set_mirror(bool x, bool y, bool z);

    // Recomputes when something changed; points both outputs at the results
    // (a 4 by 4 matrix, 4 vertices of x and y in strip order).
    void calculate(glm::mat4 **matrix, float **vertices);
    int get_out_texture_width() const { return out_width_; }
    int get_out_texture_height() const { return out_height_; }
    static bool is_landscape_rect(int width, int height) { return width > height; }

private:
    template <typename T>
    void store(T &field, T value) {
        if (field != value) {
            field = value;
            dirty_ = true;
        }
    }
    void recompute();
    // A quarter turn shows the frame with its sides swapped.
    bool is_quarter_turn() const;

    RenderRatio ratio_ = RENDER_RATIO_FIT;
    int screen_width_ = 0, screen_height_ = 0;
    int texture_width_ = 0, texture_height_ = 0;
    int out_width_ = 0, out_height_ = 0;
    glm::vec3 rotation_{0.0f};
    glm::vec3 translate_{0.0f};
    glm::vec3 scale_{1.0f};
    bool mirror_x_ = false, mirror_y_ = false, mirror_z_ = false;
    bool dirty_ = true;
    glm::mat4 matrix_{1.0f};
    float vertices_[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
};

}  // namespace ZMedia
