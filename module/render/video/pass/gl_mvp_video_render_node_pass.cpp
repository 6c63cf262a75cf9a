/*
 * Composes the picture into a view-sized texture. The source is the previous pass's output or the
 * frame's own texture; the matrix calculater supplies the quad and matrix, and the quad is drawn
 * from client memory instead of vertex buffers. The frame's override size, set by the panorama
 * pass, changes which aspect is used for placement.
 */
#include "module/render/video/pass/gl_mvp_video_render_node_pass.h"

#include <cmath>

#include "common/transform/video_transform_params.h"
#include "module/render/video/engine/gl_pass_render_target.h"
#include "module/render/video/pass/gl_vertex_attribute.h"

namespace ZMedia {

namespace {

const char *const kVertex =
    "precision mediump float;\nattribute vec4 aPosition;\nattribute vec4 textureCoordinate;\n"
    "uniform mat4 positionTransformMat;\nvarying vec2 texture_Out;\nvoid main(void)\n{\n"
    "gl_Position = positionTransformMat * aPosition;\ntexture_Out = textureCoordinate.xy;\n}\n";

const char *const kFragment =
    "precision mediump float;\nvarying vec2 texture_Out;\nuniform sampler2D tex_rgba;\nvoid main(void)\n{\n"
    "    gl_FragColor = texture2D(tex_rgba, texture_Out);\n}\n";

}  // namespace

GLMVPVideoRenderNodePass::GLMVPVideoRenderNodePass(BaseLog *log, IGLRenderEnviroment *,
                                                   GLTextureManager *texture_manager)
    : GLDrawPass(log, texture_manager, "MVP_VIDEO_RENDER_NODE_PASS", kVertex, kFragment),
      matrix_calculater_(log),
      texture_coordinate_calculater_(log) {}

bool GLMVPVideoRenderNodePass::draw(VideoFrame *frame, GLPassRenderTarget *target, VideoTransformParams *params,
                                    int view_width, int view_height, RenderRatio ratio) {
    if (view_width <= 0 || view_height <= 0)
        return false;
    GL2DTexture *input = input_texture(frame, target);
    if (!input)
        return false;
    // The returns above leave the target unbegun, and begin_draw() ends it itself on failure, so
    // none of these exits has anything to clean up.
    if (!begin_draw(target, view_width, view_height))
        return false;
    bind_input(input, "tex_rgba");

    // A panorama view has the out aspect, whatever the frame's.
    int width = frame->frame()->width, height = frame->frame()->height;
    // The override width is only tested, not used: height and out aspect give the width. With a
    // height of 1080 and an aspect of 2 the picture is placed as 2160 by 1080, which stretches
    // back the horizontal squeeze the panorama projection applied to its texture.
    if (frame->override_width() > 0 && frame->override_height() > 0 && params) {
        height = frame->override_height();
        width = static_cast<int>(std::lround(height * params->panorama_out_aspect()));
    }
    matrix_calculater_.set_screen_size(view_width, view_height);
    matrix_calculater_.set_texture_size(width, height);
    // Needed before calculate(): a quarter turn swaps the sides used for fitting.
    matrix_calculater_.set_rotation(frame->rotation());
    matrix_calculater_.set_aspect_ratio(ratio);
    glm::mat4 *matrix = nullptr;
    float *vertices = nullptr;
    matrix_calculater_.calculate(&matrix, &vertices);
    shader_->set_mat4("positionTransformMat", *matrix);
    // Every input before this pass holds the visible picture only.
    texture_coordinate_calculater_.calculate_texture_coordinate(texture_coordinates_, width, width);

    // Both arrays are read when the draw is issued, so they must stay valid and unchanged until
    // glDrawArrays returns.
    enable_client_attribute(*shader_, "aPosition", vertices, 2);
    enable_client_attribute(*shader_, "textureCoordinate", texture_coordinates_, 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    disable_attribute(*shader_, "aPosition");
    disable_attribute(*shader_, "textureCoordinate");
    end_draw(target);
    // The texture keeps the view's size; this records how much of it the picture takes up, as
    // worked out by calculate() above.
    target->set_render_target_size(matrix_calculater_.get_out_texture_width(),
                                   matrix_calculater_.get_out_texture_height());
    return true;
}

}  // namespace ZMedia
