#pragma once

#include <memory>
#include <string>

#include "common/graphics/opengl/gl_shader.h"
#include "common/graphics/opengl/gl_texture_manager.h"
#include "common/log/logable.h"
#include "module/render/video/engine/i_gl_canvas_video_render_node_pass.h"
#include "module/render/video/pass/gl_pass_framebuffer.h"

namespace ZMedia {

// What every pass that draws into a target texture shares: its shader, its
// framebuffer, the target's begin and end, and the input choice.
class GLDrawPass : public IGLCanvasVideoRenderNodePass, public Logable {
public:
    GLDrawPass(BaseLog *log, GLTextureManager *texture_manager, const char *name, std::string vertex_source,
               std::string fragment_source);
    ~GLDrawPass() override = default;

    bool reset() override;
    void forget_context_objects() override { framebuffer_.forget(); }
    void set_enable(bool enable) override { enabled_ = enable; }
    bool is_enable() override { return enabled_; }
    const char *name() override { return name_; }
    // No frame or no shader: false; a marker passes through; else draw.
    bool process(VideoFrame *frame, GLPassRenderTarget *target, VideoTransformParams *params, int view_width,
                 int view_height, RenderRatio ratio, unsigned serial) final;

    // Builds the shader once; a shader that failed stays failed until reset.
    bool check_init_shader();
    virtual void destory_resource();

protected:
    // One data frame, the shader built.
    virtual bool draw(VideoFrame *frame, GLPassRenderTarget *target, VideoTransformParams *params, int view_width,
                      int view_height, RenderRatio ratio) = 0;
    // The pass's buffers and textures, after the shader compiled.
    virtual bool create_resource() = 0;
    virtual void destroy_own_resource() = 0;

    // Takes the target, gives it w x h RGBA storage, binds it as the
    // framebuffer, clears it and uses the program. On failure the target is
    // ended again and false answered.
    bool begin_draw(GLPassRenderTarget *target, int width, int height);
    // Unbinds framebuffer and texture, waits for the draw and ends the target.
    void end_draw(GLPassRenderTarget *target);
    // The previous pass's output, else the frame's own texture; may be null.
    static GL2DTexture *input_texture(VideoFrame *frame, GLPassRenderTarget *target);
    // Binds the texture to unit 0 for the sampler uniform.
    void bind_input(GL2DTexture *texture, const char *sampler);

    std::unique_ptr<GLShader> shader_;
    GLPassFramebuffer framebuffer_;
    GLTextureManager *texture_manager_;
    bool created_ = false;

private:
    const char *name_;
    std::string vertex_source_;
    std::string fragment_source_;
    bool enabled_ = true;
};

}  // namespace ZMedia
