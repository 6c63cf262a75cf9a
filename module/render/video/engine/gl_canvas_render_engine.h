#pragma once

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "common/graphics/opengl/gl_texture_manager.h"
#include "common/graphics/opengl/i_gl_canvas_render_environment.h"
#include "common/transform/video_transform_params.h"
#include "module/render/video/engine/gl_canvas_video_render_node.h"
#include "module/render/video/engine/i_canvas_render_engine.h"

namespace ZMedia {

// The GL side of the render thread: runs every node's passes, then draws the
// nodes into the window and presents it. Setters come from the command loop.
class GLCanvasRenderEngine : public ICanvasRenderEngine {
public:
    GLCanvasRenderEngine(GLTextureManager *texture_manager, BaseLog *log);
    ~GLCanvasRenderEngine() override;

    // Null when a node of that name exists.
    GLCanvasVideoRenderNode *create_canvas_video_render_node(const std::string &name);
    // The window (not owned); null allowed. Not touched again once replaced.
    void set_render_enviroment(IGLCanvasRenderEnvironment *environment);

    bool render() override;
    bool is_valid() override;
    void clear_render() override;
    bool clear_resource() override;
    void update_render_view_size(int height, int width) override;
    void update_render_ratio(RenderRatio ratio) override;
    void update_video_transform_params(VideoTransformParams *params) override;
    bool has_pending_change() override;

private:
    void sort_render_nodes();
    void inner_render();

    std::mutex mutex_;
    // Guarded by mutex_:
    IGLCanvasRenderEnvironment *environment_ = nullptr;
    bool environment_changed_ = false;
    // Set by every setter, cleared by a render.
    bool changed_since_render_ = true;
    std::map<std::string, GLCanvasVideoRenderNode *> nodes_by_name_;
    std::list<GLCanvasVideoRenderNode *> sorted_nodes_;
    std::list<std::unique_ptr<GLCanvasVideoRenderNode>> nodes_;
    std::set<GLCanvasVideoRenderNode *> failed_nodes_;
    RenderRatio render_ratio_ = RENDER_RATIO_FIT;
    int view_width_ = 0;
    int view_height_ = 0;
    VideoTransformParams params_;

    GLTextureManager *texture_manager_;
};

}  // namespace ZMedia
