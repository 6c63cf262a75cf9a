#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/graphics/opengl/gl_texture_manager.h"
#include "common/graphics/opengl/i_gl_canvas_render_environment.h"
#include "common/log/logable.h"
#include "module/render/video/engine/gl_pass_render_target.h"
#include "module/render/video/engine/gl_texture_to_canvas_shader_wrapper.h"
#include "module/render/video/engine/i_canvas_video_render_node_interface.h"
#include "module/render/video/engine/i_gl_canvas_video_render_node_pass.h"

namespace ZMedia {

class VideoTransformParams;

// The "video" node: runs its passes on the current frame into off-screen
// textures and draws the result into the window.
class GLCanvasVideoRenderNode : public ICanvasVideoRenderNodeInterface, public Logable {
public:
    static constexpr int DEFAULT_LEVEL = 10;

    GLCanvasVideoRenderNode(GLTextureManager *texture_manager, const std::string &name, BaseLog *log);

    void update(VideoFrame *frame) override { current_frame_ = frame; }
    VideoFrame *current_frame() const { return current_frame_; }
    // The node owns the pass from here on.
    bool push_render_pass(IGLCanvasVideoRenderNodePass *pass);
    bool render_pass(IGLCanvasRenderEnvironment *environment, int width, int height, RenderRatio ratio,
                     VideoTransformParams *params);

    int get_level() const { return level_; }
    bool set_render_pass_enable(const char *name, bool enable);
    bool get_render_pass_enable(const char *name);
    const char *name() const { return name_.c_str(); }
    bool render_to_canvas(IGLCanvasRenderEnvironment *environment, bool environment_changed);
    // Releases every GL object of the node (a context of the group is current).
    bool clear(IGLCanvasRenderEnvironment *environment);
    // The window's context changed: per-context objects are made anew.
    void forget_context_objects();

private:
    IGLCanvasVideoRenderNodePass *find_pass(const char *name);

    int level_ = DEFAULT_LEVEL;
    VideoFrame *current_frame_ = nullptr;
    GLTextureManager *texture_manager_;
    GLPassRenderTarget render_target_;
    GLTextureToCanvasShaderWrapper canvas_drawer_;
    std::vector<std::unique_ptr<IGLCanvasVideoRenderNodePass>> passes_;
    std::string name_;
};

}  // namespace ZMedia
