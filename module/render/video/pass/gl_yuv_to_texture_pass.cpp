/*
 * Draws a planar or semi-planar YUV picture from client memory into the render target as RGB. Each
 * plane is uploaded to its own texture and texture unit, and the fragment shader subtracts the
 * colour offset and multiplies by the conversion matrix. create_resource has to fill the plane
 * textures before draw can succeed. The concrete classes at the end supply a pixel format, a
 * shader, a plane list and a colour choice, and share all the rest.
 */
#include "module/render/video/pass/gl_yuv_to_texture_pass.h"

#include "common/log/base_log.h"
#include "module/render/video/engine/gl_pass_render_target.h"

namespace ZMedia {

namespace {

// Takes each of Y, U and V from the red channel of its own texture. The uniform names here must
// match the strings used in draw and in the plane lists.
const char *const kPlanarFragment =
    "precision mediump float;\nvarying vec2 texture_Out;\nuniform sampler2D tex_y;\nuniform sampler2D tex_u;\n"
    "uniform sampler2D tex_v;\nuniform mat3 color_covert_mat;\nuniform vec3 color_offset_vec;\nvoid main(void)\n"
    "{\n  vec3 YUV;\n  vec3 RGB;\n  YUV.x = texture2D(tex_y, texture_Out).r;\n"
    "  YUV.y = texture2D(tex_u, texture_Out).r;\n  YUV.z = texture2D(tex_v, texture_Out).r;\n"
    "  YUV = YUV - color_offset_vec;\n  RGB = color_covert_mat * YUV;\n  gl_FragColor = vec4(RGB, 1.0);\n}\n";

// A luminance-alpha texel returns its first byte in r and its second in a, so .ra yields U and V
// from NV12's interleaved pairs.
const char *const kSemiPlanarFragment =
    "precision mediump float;\nvarying vec2 texture_Out;\nuniform sampler2D tex_y;\nuniform sampler2D tex_uv;\n"
    "uniform mat3 color_covert_mat;\nuniform vec3 color_offset_vec;\nvoid main(void)\n{\n  vec3 YUV;\n"
    "  vec3 RGB;\n  YUV.x = texture2D(tex_y, texture_Out).r;\n   YUV.yz = texture2D(tex_uv, texture_Out).ra;\n"
    "  YUV = YUV - color_offset_vec;\n  RGB = color_covert_mat * YUV;\n  gl_FragColor = vec4(RGB, 1.0);\n}\n";

// The order matters: entry i is fed from data[i] and linesize[i] of the frame and sampled through
// texture unit i.
const std::vector<GLYUVToTexturePass::Plane> kPlanarPlanes = {
    {"tex_y", GL_LUMINANCE, false}, {"tex_u", GL_LUMINANCE, true}, {"tex_v", GL_LUMINANCE, true}};
const std::vector<GLYUVToTexturePass::Plane> kSemiPlanarPlanes = {{"tex_y", GL_LUMINANCE, false},
                                                                   {"tex_uv", GL_LUMINANCE_ALPHA, true}};

}  // namespace

GLYUVToTexturePass::GLYUVToTexturePass(BaseLog *log, GLTextureManager *texture_manager, const char *name,
                                       AVPixelFormat format, const char *fragment_source, std::vector<Plane> planes,
                                       ColorChoice color_choice)
    : GLDrawPass(log, texture_manager, name, GLQuadBuffers::VERTEX_SOURCE, fragment_source),
      format_(format),
      planes_(std::move(planes)),
      color_choice_(color_choice) {}

// The pixel format decides which of these passes takes a frame, and draw relies on this check for
// a non-null frame with the expected planes.
bool GLYUVToTexturePass::is_need_process(VideoFrame *frame, VideoTransformParams *) {
    return is_enable() && frame && frame->frame()->format == format_;
}

// A texture that could not be had is stored as null and creation still returns true;
// has_plane_textures catches it at draw time.
bool GLYUVToTexturePass::create_resource() {
    plane_textures_.clear();
    for (size_t i = 0; i < planes_.size(); ++i)
        plane_textures_.push_back(texture_manager_ ? texture_manager_->get_gltexture() : nullptr);
    quad_.create();
    return true;
}

void GLYUVToTexturePass::destroy_own_resource() {
    quad_.destroy();
    // The plane textures stay in the pool's in-use list.
    plane_textures_.clear();
}

bool GLYUVToTexturePass::has_plane_textures() const {
    if (plane_textures_.size() != planes_.size())
        return false;
    for (GL2DTexture *texture : plane_textures_)
        if (!texture)
            return false;
    return true;
}

void GLYUVToTexturePass::upload_planes(const AVFrame *frame) {
    const int width = frame->width, height = frame->height;
    // Rows are read at the line size but only the visible texels are kept,
    // so later passes sample the whole texture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t i = 0; i < planes_.size(); ++i) {
        const Plane &plane = planes_[i];
        // GL counts the row length in texels while linesize counts bytes. An NV12 chroma row of
        // 1984 bytes is 992 texels, of which 960 are uploaded for a picture 1920 wide.
        const int texel_bytes = plane.format == GL_LUMINANCE_ALPHA ? 2 : 1;
        // Chroma is halved rounding up, so an odd width of 5 keeps 3 chroma texels.
        const int plane_width = plane.chroma ? (width + 1) / 2 : width;
        const int plane_height = plane.chroma ? (height + 1) / 2 : height;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, plane_textures_[i]->texture_id());
        glPixelStorei(GL_UNPACK_ROW_LENGTH, frame->linesize[i] / texel_bytes);
        // Storage is specified anew for each frame, so a change of picture size needs no extra
        // handling.
        glTexImage2D(GL_TEXTURE_2D, 0, plane.format, plane_width, plane_height, 0, plane.format, GL_UNSIGNED_BYTE,
                     frame->data[i]);
        shader_->set_integer(plane.sampler, static_cast<int>(i));
    }
    // Pixel-store settings belong to the whole context; putting the defaults back keeps other
    // uploads from being read with this frame's row length.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

bool GLYUVToTexturePass::draw(VideoFrame *frame, GLPassRenderTarget *target, VideoTransformParams *, int, int,
                              RenderRatio) {
    const AVFrame *picture = frame->frame();
    if (picture->width <= 0 || picture->height <= 0)
        return false;
    // Checked before begin_draw, so a rejected picture leaves no render started. Negative line
    // sizes, which FFmpeg uses for bottom-up pictures, are refused too.
    for (size_t i = 0; i < planes_.size(); ++i)
        if (!picture->data[i] || picture->linesize[i] <= 0)
            return false;
    if (!begin_draw(target, picture->width, picture->height))
        return false;
    if (!has_plane_textures()) {
        // begin_draw has succeeded by now, so this exit must unbind the framebuffer and end the
        // target's render itself, as it skips end_draw.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        target->end_render();
        return false;
    }
    upload_planes(picture);
    // Chosen per frame, because colour space and range are properties of the picture and may
    // change within a stream.
    const YUVColorConversion conversion = color_choice_(picture);
    shader_->set_mat3("color_covert_mat", conversion.matrix);
    shader_->set_vec3("color_offset_vec", conversion.offset);
    quad_.draw(*shader_, "aPosition", "textureCoordinate");
    // Counts down so that unit 0 is the active one afterwards. Testing before the decrement keeps
    // the unsigned index from wrapping: three planes visit 2, 1, 0.
    for (size_t i = planes_.size(); i-- > 0;) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    end_draw(target);
    return true;
}

GLYUV420PToTextureVideoRenderNodePass::GLYUV420PToTextureVideoRenderNodePass(BaseLog *log, IGLRenderEnviroment *,
                                                                             GLTextureManager *texture_manager)
    : GLYUVToTexturePass(log, texture_manager, "YUV420P_VIDEO_RENDER_NODE_PASS", AV_PIX_FMT_YUV420P,
                         kPlanarFragment, kPlanarPlanes, YUVColorConversion::for_frame) {}

GLNV12ToTextureVideoRenderNodePass::GLNV12ToTextureVideoRenderNodePass(IGLRenderEnviroment *,
                                                                       GLTextureManager *texture_manager,
                                                                       BaseLog *log)
    : GLYUVToTexturePass(log, texture_manager, "NV12_VIDEO_RENDER_NODE_PASS", AV_PIX_FMT_NV12,
                         kSemiPlanarFragment, kSemiPlanarPlanes, YUVColorConversion::for_frame) {}

// The planes and shader are those of YUV420P; the colour choice differs, since this format implies
// full range.
GLYUVJ420PToTextureVideoRenderNodePass::GLYUVJ420PToTextureVideoRenderNodePass(BaseLog *log, IGLRenderEnviroment *,
                                                                               GLTextureManager *texture_manager)
    : GLYUVToTexturePass(log, texture_manager, "YUVJ420P_VIDEO_RENDER_NODE_PASS", AV_PIX_FMT_YUVJ420P,
                         kPlanarFragment, kPlanarPlanes, YUVColorConversion::for_full_range_frame) {}

}  // namespace ZMedia
