/*
 * Turns the view size, frame size, ratio mode, rotation, scale and mirroring into a quad, a matrix
 * and a pixel size. The setters mark the state dirty only when a value really changes, so
 * repeating the same values for each frame costs no recomputation. calculate() then runs
 * recompute() if needed, which asks fit_for() for a shape and scale and builds the quad and matrix
 * from them. The pointers it hands out lead to members, so the results change with a later
 * recompute.
 */
#include "module/render/video/pass/gl_mvp_matrix_calculater.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace ZMedia {

namespace {

// The picture's longer half side is 1 and its shorter one s; b then enlarges both equally.
struct Fit {
    // Aspect of the picture as placed, its short side (at most 1) and the scale.
    float p, s, b;
};

float short_side(float aspect) {
    return aspect <= 1.0f ? aspect : 1.0f / aspect;
}

// Scale that makes a picture of aspect p and short side s fit the view of
// aspect o (short side t).
float fit_scale(float o, float t, float p, float s) {
    // Both portrait: the relatively wider picture is scaled to the view's width, the narrower one
    // to its height. When one is portrait and the other landscape, or either is square, the longer
    // side already just fits and the scale stays 1.
    if (o < 1.0f && p < 1.0f)
        return p >= o ? 1.0f / s : 1.0f / t;
    // For a 16:9 view (o 1.78, t 0.5625) and a 4:3 picture (p 1.33, s 0.75), p is below o, so the
    // scale is 1 / 0.75 = 1.33. Half extents of 1 by 0.75 become 1.33 by 1: full height, bars at
    // the sides.
    if (o > 1.0f && p > 1.0f)
        return p >= o ? 1.0f / t : 1.0f / s;
    return 1.0f;
}

Fit fit_for(RenderRatio ratio, float o, float u) {
    const float t = short_side(o), v = short_side(u);
    switch (ratio) {
    case RENDER_RATIO_STRETCH:
        // The picture takes on the view's own aspect, so scaling by 1 / t fills both directions
        // and distorts the frame.
        return {o, t, t == 1.0f ? 1.0f : fit_scale(o, t, o, t)};
    case RENDER_RATIO_FIT_16_9:
    case RENDER_RATIO_FIT_4_3: {
        // The box is landscape whatever the frame, and fits by its own aspect.
        const float s = ratio == RENDER_RATIO_FIT_16_9 ? 0.5625f : 0.75f;
        return {1.0f / s, s, fit_scale(o, t, 1.0f / s, s)};
    }
    // Fill covers the view and lets the excess run over the edge. A 4:3 picture in a 16:9 view
    // gets 1 / 0.5625 = 1.78, so its half extents are 1.78 by 1.33 in a view of 1.78 by 1, and a
    // quarter of its height is cut off.
    case RENDER_RATIO_FILL: {
        const float p = u;
        float b;
        if (o >= 1.0f)
            b = p <= o ? (p >= 1.0f ? 1.0f / t : (1.0f / t) * (1.0f / v)) : 1.0f / v;
        else
            b = p <= o ? (p >= 1.0f ? 1.0f : 1.0f / v) : (p <= 1.0f ? 1.0f / t : (1.0f / t) * (1.0f / v));
        return {p, v, b};
    }
    default:
        return {u, v, v == 1.0f ? 1.0f : fit_scale(o, t, u, v)};
    }
}

}  // namespace

GLMVPMatrixCalculater::GLMVPMatrixCalculater(BaseLog *log) : Logable(log) {}

void GLMVPMatrixCalculater::set_screen_size(int width, int height) {
    store(screen_width_, width);
    store(screen_height_, height);
}

void GLMVPMatrixCalculater::set_texture_size(int width, int height) {
    store(texture_width_, width);
    store(texture_height_, height);
}

void GLMVPMatrixCalculater::set_aspect_ratio(RenderRatio ratio) {
    store(ratio_, ratio);
}

void GLMVPMatrixCalculater::set_rotation(float z) {
    store(rotation_.z, z);
}

void GLMVPMatrixCalculater::set_rotation(float x, float y, float z) {
    store(rotation_, glm::vec3(x, y, z));
}

void GLMVPMatrixCalculater::set_translate(float x, float y) {
    store(translate_, glm::vec3(x, y, translate_.z));
}

void GLMVPMatrixCalculater::set_scale(float x, float y) {
    store(scale_, glm::vec3(x, y, scale_.z));
}

void GLMVPMatrixCalculater::set_scale(float x, float y, float z) {
    store(scale_, glm::vec3(x, y, z));
}

void GLMVPMatrixCalculater::set_mirror(bool x, bool y, bool z) {
    store(mirror_x_, x);
    store(mirror_y_, y);
    store(mirror_z_, z);
}

bool GLMVPMatrixCalculater::is_quarter_turn() const {
    // Rounds to the nearest quarter: 90 and 270 give 1 and 3, 180 gives 2. For -90 the remainder
    // is -1, hence the test against 0 and not 1.
    const long turns = std::lround(rotation_.z / 90.0f);
    return turns % 2 != 0;
}

void GLMVPMatrixCalculater::calculate(glm::mat4 **matrix, float **vertices) {
    if (dirty_)
        recompute();
    dirty_ = false;
    *matrix = &matrix_;
    *vertices = vertices_;
}

void GLMVPMatrixCalculater::recompute() {
    // Guards the divisions below. The quad and output size keep their earlier values, and a size
    // set later marks the state dirty again.
    if (screen_width_ == 0 || screen_height_ == 0 || texture_width_ == 0 || texture_height_ == 0) {
        matrix_ = glm::mat4(1.0f);
        return;
    }
    const bool quarter = is_quarter_turn();
    const float shown_width = static_cast<float>(quarter ? texture_height_ : texture_width_);
    const float shown_height = static_cast<float>(quarter ? texture_width_ : texture_height_);
    const float o = static_cast<float>(screen_width_) / static_cast<float>(screen_height_);
    const Fit fit = fit_for(ratio_, o, shown_width / shown_height);

    // Half extents of the picture as shown; its longer side spans -1 to 1.
    const float half_x = fit.p > 1.0f ? 1.0f : fit.s;
    const float half_y = fit.p > 1.0f ? fit.s : 1.0f;
    const float short_view = static_cast<float>(std::min(screen_width_, screen_height_));
    // A half extent of 1 is half the view's short side, so the full size is half extent times
    // short side. The 4:3 picture fitted into 1920 by 1080 gives about 1440 by 1080; in fill mode
    // the result can exceed the view.
    out_width_ = static_cast<int>(scale_.x) * static_cast<int>(half_x * short_view * fit.b);
    out_height_ = static_cast<int>(scale_.y) * static_cast<int>(half_y * short_view * fit.b);

    // The quad carries the frame unturned; the rotation then shows it turned.
    const float quad_x = quarter ? half_y : half_x;
    const float quad_y = quarter ? half_x : half_y;
    const float quad[8] = {-quad_x, -quad_y, quad_x, -quad_y, -quad_x, quad_y, quad_x, quad_y};
    std::copy(quad, quad + 8, vertices_);

    // The view's short side spans -1 to 1 and the long side proportionally more, so units are
    // square and a turned picture is not skewed.
    const glm::mat4 projection = o > 1.0f ? glm::ortho(-o, o, -1.0f, 1.0f, 0.0f, 10.0f)
                                          : glm::ortho(-1.0f, 1.0f, -1.0f / o, 1.0f / o, 0.0f, 10.0f);
    const glm::vec3 rotation(mirror_x_ ? -rotation_.x : rotation_.x, rotation_.y, rotation_.z);
    const glm::vec3 scale((mirror_x_ ? -scale_.x : scale_.x) * fit.b, (mirror_y_ ? -scale_.y : scale_.y) * fit.b,
                          mirror_z_ ? -scale_.z : scale_.z);
    // Each glm call multiplies on the right, so a vertex is scaled and mirrored first, then turned
    // about x, y and z, and moved last. A translation of 1 is therefore half the view's short
    // side, whatever the scale.
    glm::mat4 model = glm::translate(glm::mat4(1.0f), translate_);
    model = glm::rotate(model, glm::radians(rotation.z), glm::vec3(0, 0, 1));
    model = glm::rotate(model, glm::radians(rotation.y), glm::vec3(0, 1, 0));
    model = glm::rotate(model, glm::radians(rotation.x), glm::vec3(1, 0, 0));
    model = glm::scale(model, scale);
    matrix_ = projection * model;
}

}  // namespace ZMedia
