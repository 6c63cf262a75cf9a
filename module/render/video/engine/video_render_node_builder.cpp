/*
 * Assembles the "video" node of an engine. The order of the push calls is the order in which the
 * node runs the passes, so moving a line changes which picture a pass receives. The node owns the
 * passes and the engine owns the node, so the caller must not delete what it gets back.
 */
#include "module/render/video/engine/video_render_node_builder.h"

#include "module/render/video/pass/gl_blind_vide_render_node_pass.h"
#include "module/render/video/pass/gl_mvp_video_render_node_pass.h"
#include "module/render/video/pass/gl_panorama_equirectangular_video_render_node_pass.h"
#include "module/render/video/pass/gl_shoot_video_render_node_pass.h"
#include "module/render/video/pass/gl_video_data_callback_render_node_pass.h"
#include "module/render/video/pass/gl_yuv_to_texture_pass.h"

namespace ZMedia {

GLCanvasVideoRenderNode *build_video_render_node(GLCanvasRenderEngine *engine, GLTextureManager *texture_manager,
                                                 INotifyListener *listener, BaseLog *log) {
    // Comes before any pass is allocated, so a name already taken leaves nothing to free.
    GLCanvasVideoRenderNode *node = engine->create_canvas_video_render_node("video");
    if (!node)
        return nullptr;
    node->push_render_pass(new GLYUV420PToTextureVideoRenderNodePass(log, nullptr, texture_manager));
    node->push_render_pass(new GLNV12ToTextureVideoRenderNodePass(nullptr, texture_manager, log));
    node->push_render_pass(new GLYUVJ420PToTextureVideoRenderNodePass(log, nullptr, texture_manager));
    // The colour matrix shader samples a single RGBA texture, so the conversions from YUV planes
    // have to stand before it.
    node->push_render_pass(new GLBlindVideRenderNodePass(nullptr, log, texture_manager));
    node->push_render_pass(new GLPanoramaEquirectangularVideoRenderNodePass(log, nullptr, texture_manager));
    // The plain pointer is kept just to attach the listener below; the node owns the pass once it
    // is pushed.
    auto *video_data = new GLVideoDataCallbackRenderNodePass(texture_manager, log);
    node->push_render_pass(video_data);
    node->push_render_pass(new GLMVPVideoRenderNodePass(log, nullptr, texture_manager));
    auto *shoot = new GLShootVideoRenderNodePass(texture_manager, log);
    node->push_render_pass(shoot);
    if (listener) {
        video_data->add_notify_listener(listener);
        shoot->add_notify_listener(listener);
    }
    return node;
}

}  // namespace ZMedia
