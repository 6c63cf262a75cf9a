#pragma once

#include "common/graphics/opengl/gl_texture_manager.h"
#include "common/notify/i_notify_listener.h"
#include "module/render/video/engine/gl_canvas_render_engine.h"

namespace ZMedia {

// The player's "video" node: the engine's node with its eight passes in
// chain order (conversion, colour vision, panorama, video data, scaling,
// screenshot). The listener hears the two read-back passes; null allowed.
// Null when the engine has a "video" node already.
GLCanvasVideoRenderNode *build_video_render_node(GLCanvasRenderEngine *engine, GLTextureManager *texture_manager,
                                                 INotifyListener *listener, BaseLog *log);

}  // namespace ZMedia
