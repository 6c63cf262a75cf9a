/*
 * Runs the passes in push order on the frame last given to update(), chaining them through
 * render_target_, then draws the result into the window. render_pass() has to come before
 * render_to_canvas(), which uses the last pass output or, when there is none, the texture the
 * frame itself carries. The frame is borrowed, so it must outlive its use here or be replaced
 * through update().
 */
#include "module/render/video/engine/gl_canvas_video_render_node.h"

#include <cstring>

namespace ZMedia {

GLCanvasVideoRenderNode::GLCanvasVideoRenderNode(GLTextureManager *texture_manager, const std::string &name,
                                                 BaseLog *log)
    : Logable(log),
      texture_manager_(texture_manager),
      render_target_(texture_manager, log),
      canvas_drawer_(log),
      name_(name) {}

bool GLCanvasVideoRenderNode::push_render_pass(IGLCanvasVideoRenderNodePass *pass) {
    passes_.emplace_back(pass);
    return true;
}

IGLCanvasVideoRenderNodePass *GLCanvasVideoRenderNode::find_pass(const char *name) {
    for (auto &pass : passes_)
        if (std::strcmp(pass->name(), name) == 0)
            return pass.get();
    return nullptr;
}

bool GLCanvasVideoRenderNode::set_render_pass_enable(const char *name, bool enable) {
    IGLCanvasVideoRenderNodePass *pass = find_pass(name);
    if (!pass)
        return false;
    pass->set_enable(enable);
    return true;
}

bool GLCanvasVideoRenderNode::get_render_pass_enable(const char *name) {
    IGLCanvasVideoRenderNodePass *pass = find_pass(name);
    // An unknown name reads as disabled.
    return pass && pass->is_enable();
}

bool GLCanvasVideoRenderNode::render_pass(IGLCanvasRenderEnvironment *, int width, int height, RenderRatio ratio,
                                          VideoTransformParams *params) {
    if (!current_frame_)
        return false;
    // A failed run's output must not be drawn for a frame that brings its
    // own texture; the override size describes this run only.
    render_target_.reset();
    current_frame_->set_override_size(0, 0);
    for (auto &pass : passes_) {
        // A skipped pass leaves the render target untouched, so the output of the last pass that
        // ran remains the previous output.
        if (!pass->is_need_process(current_frame_, params))
            continue;
        // The first failure ends the chain, and the engine then leaves this node out of the
        // window.
        if (!pass->process(current_frame_, &render_target_, params, width, height, ratio,
                           static_cast<unsigned>(current_frame_->serial())))
            return false;
    }
    return true;
}

bool GLCanvasVideoRenderNode::render_to_canvas(IGLCanvasRenderEnvironment *, bool) {
    GL2DTexture *output = render_target_.get_pre_pass_render_target_texture();
    if (output) {
        bool drawn = canvas_drawer_.render(output);
        // The output returns to the spares once drawn, so the next render_pass() can write into it
        // again. Another call without a new render_pass() would find no output and fall back to
        // the texture of the frame.
        render_target_.reset();
        return drawn;
    }
    if (!current_frame_ || !current_frame_->texture())
        return false;
    return canvas_drawer_.render(current_frame_->texture());
}

bool GLCanvasVideoRenderNode::clear(IGLCanvasRenderEnvironment *) {
    for (auto &pass : passes_)
        pass->reset();
    // Drops the borrowed texture pointers too, so the next draw takes its targets from the pool
    // again.
    render_target_.clear_resource();
    canvas_drawer_.clear_resource();
    return true;
}

void GLCanvasVideoRenderNode::forget_context_objects() {
    for (auto &pass : passes_)
        pass->forget_context_objects();
}

}  // namespace ZMedia
