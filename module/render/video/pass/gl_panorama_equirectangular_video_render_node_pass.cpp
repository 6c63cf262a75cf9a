/*
 * Renders a look-around view of a panorama by drawing a textured sphere from its centre.
 * create_resource() builds the mesh once and uploads it to three buffers; each draw then changes
 * only the matrix, made from the perspective, aspect and angles in the params. The result has a
 * fixed size whatever the view, and the frame is given that size as its override so that the later
 * placement uses the out aspect.
 */
#include "module/render/video/pass/gl_panorama_equirectangular_video_render_node_pass.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "common/transform/video_transform_params.h"
#include "module/render/video/engine/gl_pass_render_target.h"
#include "module/render/video/pass/gl_vertex_attribute.h"

namespace ZMedia {

namespace {

// The x flip undoes the mirroring of a sphere seen from inside. Without it, texture columns to the
// right of the picture's centre would appear on the left.
const char *const kVertex =
    "precision mediump float;\nattribute vec4 position;\nattribute vec2 textureCoordinate;\n"
    "uniform mat4 positionTransformMat;\nvarying vec2 texture_Out;\nvoid main(void)\n{\n"
    "gl_Position = positionTransformMat * vec4(-position.x, position.y, position.z, 1.0);\n"
    "texture_Out = textureCoordinate;\n}\n";

const char *const kFragment =
    "precision mediump float;\nvarying vec2 texture_Out;\nuniform sampler2D tex;\nvoid main(void)\n{\n"
    "    gl_FragColor = texture2D(tex, texture_Out);\n}\n";

}  // namespace

GLPanoramaEquirectangularVideoRenderNodePass::GLPanoramaEquirectangularVideoRenderNodePass(
    BaseLog *log, IGLRenderEnviroment *, GLTextureManager *texture_manager)
    : GLDrawPass(log, texture_manager, "PANORAMA_EQUIRECTANGULAR_VIDEO_RENDER_NODE_PASS", kVertex, kFragment) {}

// Frames without params, or with another render type, skip the pass.
bool GLPanoramaEquirectangularVideoRenderNodePass::is_need_process(VideoFrame *, VideoTransformParams *params) {
    return is_enable() && params && params->video_render_type() == VIDEO_RENDER_TYPE_PANORAMA;
}

// Expects an even segment count, or the last row stops short of the lower pole. Indices are 16
// bits wide, so rows times columns must not exceed 65536: 360 segments give 181 * 361 = 65341 and
// still fit, 362 give 182 * 363 = 66066 and do not.
void GLPanoramaEquirectangularVideoRenderNodePass::build_Sphere(int segments, float radius) {
    const double step = 2 * M_PI / segments;
    // Rows run from pole to pole, half a turn. The extra column repeats the first one's positions
    // with a texture coordinate of 1 instead of 0; sharing the first column would squeeze the
    // whole picture backwards into the last strip. With 100 segments this makes 51 rows of 101, or
    // 5151 vertices.
    const int rows = segments / 2 + 1, columns = segments + 1;
    vertices_.clear();
    texture_coordinates_.clear();
    indices_.clear();
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            // Row 0 is the upper pole. Column 50 of 100 has theta at half a turn, which puts the
            // middle of the picture at -z, straight ahead of the camera at zero angles.
            const double phi = step * i, theta = step * j;
            vertices_.push_back(static_cast<float>(radius * std::sin(phi) * std::sin(theta)));
            vertices_.push_back(static_cast<float>(radius * std::cos(phi)));
            vertices_.push_back(static_cast<float>(radius * std::sin(phi) * std::cos(theta)));
            texture_coordinates_.push_back(static_cast<float>(j) / segments);
            texture_coordinates_.push_back(1.0f - static_cast<float>(i) / (segments / 2));
        }
    }
    for (int i = 0; i < rows - 1; ++i) {
        for (int j = 0; j < segments; ++j) {
            const auto a = static_cast<uint16_t>(i * columns + j);
            const auto b = static_cast<uint16_t>(a + columns);
            // Two triangles for each cell, b lying one row below a. The first cell of 100 segments
            // gives 0, 101, 102 and 0, 102, 1; in all 50 * 100 * 6 = 30000 indices.
            indices_.insert(indices_.end(), {a, b, static_cast<uint16_t>(b + 1), a, static_cast<uint16_t>(b + 1),
                                             static_cast<uint16_t>(a + 1)});
        }
    }
    vertex_count_ = rows * columns;
    index_count_ = static_cast<int>(indices_.size());
}

bool GLPanoramaEquirectangularVideoRenderNodePass::create_resource() {
    build_Sphere(100, 1.0f);
    position_buffer_ = make_static_buffer(GL_ARRAY_BUFFER, vertices_.data(), vertices_.size() * sizeof(float));
    coordinate_buffer_ =
        make_static_buffer(GL_ARRAY_BUFFER, texture_coordinates_.data(), texture_coordinates_.size() * sizeof(float));
    index_buffer_ = make_static_buffer(GL_ELEMENT_ARRAY_BUFFER, indices_.data(), indices_.size() * sizeof(uint16_t));
    return true;
}

void GLPanoramaEquirectangularVideoRenderNodePass::destroy_own_resource() {
    glDeleteBuffers(1, &position_buffer_);
    glDeleteBuffers(1, &coordinate_buffer_);
    glDeleteBuffers(1, &index_buffer_);
    position_buffer_ = coordinate_buffer_ = index_buffer_ = 0;
    // Swapping with an empty vector releases the memory, which clear() would keep. Drawing needs
    // only the buffers and index_count_, and create_resource() fills the vectors afresh.
    std::vector<float>().swap(vertices_);
    std::vector<float>().swap(texture_coordinates_);
    std::vector<uint16_t>().swap(indices_);
}

glm::mat4 GLPanoramaEquirectangularVideoRenderNodePass::view_matrix(float perspective, float aspect, float offset_x,
                                                                    float offset_y) {
    // Half the field of view sets the zoom. At 90 degrees the tangent is 1, so the y factor is 1
    // and, for a 16:9 output, the x factor is 0.5625.
    const float f = std::tan(glm::radians(perspective) / 2.0f);
    glm::mat4 projection(0.0f);
    projection[0][0] = 1.0f / (f * aspect);
    projection[1][1] = 1.0f / f;
    // Both z and w become -z, so every visible point lands at depth 1 and no near plane cuts into
    // the sphere. What lies behind the camera has a negative w and is clipped.
    projection[2][2] = -1.0f;
    projection[2][3] = -1.0f;
    // The sphere is turned about y first and about x second, as the last factor acts first on a
    // vertex. Tilting therefore stays about the camera's own horizontal axis at any heading;
    // swapping the two would roll the picture.
    glm::mat4 model = glm::rotate(glm::mat4(1.0f), glm::radians(offset_x), glm::vec3(1, 0, 0));
    model = glm::rotate(model, glm::radians(offset_y), glm::vec3(0, 1, 0));
    return projection * model;
}

bool GLPanoramaEquirectangularVideoRenderNodePass::draw(VideoFrame *frame, GLPassRenderTarget *target,
                                                        VideoTransformParams *params, int, int, RenderRatio) {
    if (!params)
        return false;
    GL2DTexture *input = input_texture(frame, target);
    if (!input)
        return false;
    if (!begin_draw(target, OUT_WIDTH, OUT_HEIGHT))
        return false;
    shader_->set_mat4("positionTransformMat",
                      view_matrix(params->panorama_perspective(), params->panorama_out_aspect(),
                                  params->panorama_angle_offsetX(), params->panorama_angle_offsetY()));
    bind_input(input, "tex");
    enable_buffer_attribute(*shader_, "position", position_buffer_, 3);
    enable_buffer_attribute(*shader_, "textureCoordinate", coordinate_buffer_, 2);
    // Element-buffer bindings belong to one context: bound on every draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
    // With an element buffer bound, the null pointer means offset 0 into that buffer.
    glDrawElements(GL_TRIANGLES, index_count_, GL_UNSIGNED_SHORT, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    disable_attribute(*shader_, "position");
    disable_attribute(*shader_, "textureCoordinate");
    end_draw(target);
    // Set only after a completed draw, so a failed pass does not change how the frame is placed.
    frame->set_override_size(OUT_WIDTH, OUT_HEIGHT);
    return true;
}

}  // namespace ZMedia
