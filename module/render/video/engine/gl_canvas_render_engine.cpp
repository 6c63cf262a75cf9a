/*
 * Draws one picture per render() call under mutex_: it runs the passes of each node off-screen,
 * then clears the window buffer and draws the nodes into it by level. The setters take the same
 * mutex, so a change falls between two renders, never inside one. They raise
 * changed_since_render_, which has_pending_change() reports and a completed render lowers. Nothing
 * is drawn until set_render_enviroment() has supplied a window.
 */
#include "module/render/video/engine/gl_canvas_render_engine.h"

#include <GLES3/gl3.h>

namespace ZMedia {

GLCanvasRenderEngine::GLCanvasRenderEngine(GLTextureManager *texture_manager, BaseLog *log)
    : ICanvasRenderEngine(log), params_(log), texture_manager_(texture_manager) {}

GLCanvasRenderEngine::~GLCanvasRenderEngine() = default;

GLCanvasVideoRenderNode *GLCanvasRenderEngine::create_canvas_video_render_node(const std::string &name) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (nodes_by_name_.count(name))
        return nullptr;
    // nodes_ owns the node, while nodes_by_name_ and sorted_nodes_ hold plain pointers to it. A
    // list of unique_ptr keeps those pointers valid as more nodes are added.
    nodes_.push_back(std::make_unique<GLCanvasVideoRenderNode>(texture_manager_, name, log_));
    nodes_by_name_[name] = nodes_.back().get();
    return nodes_.back().get();
}

void GLCanvasRenderEngine::set_render_enviroment(IGLCanvasRenderEnvironment *environment) {
    std::lock_guard<std::mutex> lock(mutex_);
    environment_ = environment;
    // Stays set until the next inner_render() has told the nodes, however many renders fail before
    // that.
    environment_changed_ = true;
    changed_since_render_ = true;
}

bool GLCanvasRenderEngine::is_valid() {
    std::lock_guard<std::mutex> lock(mutex_);
    return environment_ != nullptr;
}

void GLCanvasRenderEngine::update_render_view_size(int height, int width) {
    std::lock_guard<std::mutex> lock(mutex_);
    view_width_ = width;
    view_height_ = height;
    changed_since_render_ = true;
    if (environment_)
        environment_->resize(width, height);
}

void GLCanvasRenderEngine::update_render_ratio(RenderRatio ratio) {
    std::lock_guard<std::mutex> lock(mutex_);
    render_ratio_ = ratio;
    changed_since_render_ = true;
}

void GLCanvasRenderEngine::update_video_transform_params(VideoTransformParams *params) {
    if (!params)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the screenshot pass ends a pending screenshot: a later copy that
    // carries none must not cancel it.
    const bool shot_pending = params_.need_shoot_video();
    // Read before the copy below overwrites it. With a shot pending for source = true and new
    // parameters without a shot, the copy is armed again with true.
    const bool source = params_.shoot_source();
    params_ = *params;
    if (shot_pending && !params_.need_shoot_video())
        params_.shoot_video_once(source);
    changed_since_render_ = true;
}

bool GLCanvasRenderEngine::has_pending_change() {
    std::lock_guard<std::mutex> lock(mutex_);
    return changed_since_render_ || params_.need_shoot_video();
}

void GLCanvasRenderEngine::sort_render_nodes() {
    sorted_nodes_.clear();
    // The map yields the nodes in name order and list::sort is stable, so nodes of equal level are
    // drawn in name order.
    for (auto &entry : nodes_by_name_)
        sorted_nodes_.push_back(entry.second);
    sorted_nodes_.sort([](GLCanvasVideoRenderNode *a, GLCanvasVideoRenderNode *b) {
        return a->get_level() < b->get_level();
    });
}

bool GLCanvasRenderEngine::render() {
    std::lock_guard<std::mutex> lock(mutex_);
    // On this early return changed_since_render_ stays set, so the change is still pending for a
    // later pass.
    if (!environment_ || !environment_->begin_render())
        return false;
    sort_render_nodes();
    inner_render();
    changed_since_render_ = false;
    environment_->end_render();
    return true;
}

void GLCanvasRenderEngine::inner_render() {
    failed_nodes_.clear();
    for (auto &node : nodes_) {
        // Framebuffers are not shared between contexts, so the nodes must drop theirs before any
        // pass runs in the new one.
        if (environment_changed_)
            node->forget_context_objects();
        // A failure costs just this node its place in the window; the others are still drawn and
        // render() still returns true.
        if (!node->render_pass(environment_, view_width_, view_height_, render_ratio_, &params_))
            failed_nodes_.insert(node.get());
    }
    environment_->begin_render_window_buffer();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(0, 0, view_width_, view_height_);
    for (GLCanvasVideoRenderNode *node : sorted_nodes_)
        if (!failed_nodes_.count(node))
            node->render_to_canvas(environment_, environment_changed_);
    environment_changed_ = false;
    environment_->end_render_window_buffer();
}

void GLCanvasRenderEngine::clear_render() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!environment_ || !environment_->begin_render())
        return;
    // changed_since_render_ is left alone here, so a change waiting before the clear is still
    // drawn afterwards.
    environment_->begin_render_window_buffer();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(0, 0, view_width_, view_height_);
    glFinish();
    environment_->end_render_window_buffer();
    environment_->end_render();
}

bool GLCanvasRenderEngine::clear_resource() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (environment_)
        environment_->begin_render();
    for (auto &entry : nodes_by_name_)
        entry.second->clear(environment_);
    if (environment_)
        environment_->end_render();
    return true;
}

}  // namespace ZMedia
