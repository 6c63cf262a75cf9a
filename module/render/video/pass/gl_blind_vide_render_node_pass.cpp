/*
 * Recolours the picture by multiplying each texel with a 4x4 matrix chosen by the blind type, and
 * leaves the result as the input of the next pass. It is skipped while the type is
 * BLIND_TYPE_NONE. It draws at the size of the frame, not of the view.
 */
#include "module/render/video/pass/gl_blind_vide_render_node_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include "common/transform/video_transform_params.h"
#include "module/render/video/engine/gl_pass_render_target.h"

namespace ZMedia {

namespace {

// The colour stands left of the matrix, so each output channel is the dot product of the colour
// with one matrix column.
const char *const kFragment =
    "precision mediump float;\nvarying vec2 texture_Out;\nuniform sampler2D tex_rgba;\nuniform mat4 color_matrix;\n"
    "void main(void)\n{\n    gl_FragColor = texture2D(tex_rgba, texture_Out) * color_matrix;\n}\n";

}  // namespace

// Each group of four floats holds the weights of one output channel, because make_mat4 reads them
// as a column. Pure red (1, 0, 0) becomes (1, 0.5836, 0.6384). The weights of each group add up to
// about 1, as in 0.5836 + 0.4146 = 0.9982, so greys stay nearly grey.
const float GLBlindVideRenderNodePass::RED_BLIND_LEVEL_10_COLOR_CONVERT_MATRIX[16] = {
    1.0f, 0.0f, 0.0f, 0.0f, 0.5836f, 0.4146f, 0.0f, 0.0f, 0.6384f, -0.6384f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
const float GLBlindVideRenderNodePass::GREEN_BLIND_LEVEL_10_COLOR_CONVERT_MATRIX[16] = {
    1.4027f, -0.8266f, 0.424f, 0.0f, 0.174f, 0.6429f, 0.1832f, 0.0f,
    -0.2818f, 0.5784f, 0.7032f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
const float GLBlindVideRenderNodePass::BLUE_BLIND_LEVEL_10_COLOR_CONVERT_MATRIX[16] = {
    1.0f, -0.805712f, 0.805712f, 0.0f, 0.0f, 0.378838f, 0.621162f, 0.0f,
    0.0f, 0.104823f, 0.895177f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

GLBlindVideRenderNodePass::GLBlindVideRenderNodePass(IGLRenderEnviroment *, BaseLog *log,
                                                     GLTextureManager *texture_manager)
    : GLDrawPass(log, texture_manager, "BLIND_VIDEO_RENDER_NODE_PASS", GLQuadBuffers::VERTEX_SOURCE, kFragment) {}

const float *GLBlindVideRenderNodePass::matrix_for(int blind_type) {
    switch (blind_type) {
    case BLIND_TYPE_NONE:
        return nullptr;
    case BLIND_TYPE_RED:
        return RED_BLIND_LEVEL_10_COLOR_CONVERT_MATRIX;
    case BLIND_TYPE_GREEN:
        return GREEN_BLIND_LEVEL_10_COLOR_CONVERT_MATRIX;
    // Any value other than none, red and green lands here, so an unknown type is drawn with the
    // blue matrix.
    default:
        return BLUE_BLIND_LEVEL_10_COLOR_CONVERT_MATRIX;
    }
}

bool GLBlindVideRenderNodePass::is_need_process(VideoFrame *, VideoTransformParams *params) {
    return is_enable() && params && params->blind_type() != BLIND_TYPE_NONE;
}

bool GLBlindVideRenderNodePass::create_resource() {
    quad_.create();
    return true;
}

bool GLBlindVideRenderNodePass::draw(VideoFrame *frame, GLPassRenderTarget *target, VideoTransformParams *params, int,
                                     int, RenderRatio) {
    const int width = frame->frame()->width, height = frame->frame()->height;
    GL2DTexture *input = input_texture(frame, target);
    // Checked before begin_draw(), so this return leaves no draw open that end_draw() would have
    // to close.
    if (!input || width <= 0 || height <= 0)
        return false;
    // Read again here: a type switched off since the check draws unchanged.
    const float *matrix = matrix_for(params ? params->blind_type() : BLIND_TYPE_NONE);
    if (!begin_draw(target, width, height))
        return false;
    bind_input(input, "tex_rgba");
    // Without a matrix the identity is used, which gives every texel back as it was.
    shader_->set_mat4("color_matrix", matrix ? glm::make_mat4(matrix) : glm::mat4(1.0f));
    quad_.draw(*shader_, "aPosition", "textureCoordinate");
    end_draw(target);
    return true;
}

}  // namespace ZMedia
