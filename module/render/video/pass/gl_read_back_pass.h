#pragma once

#include <cstdint>
#include <memory>

#include "common/log/logable.h"
#include "common/notify/notify_listener_collection.h"
#include "module/render/video/engine/i_gl_canvas_video_render_node_pass.h"
#include "module/render/video/pass/gl_pass_framebuffer.h"

namespace ZMedia {

// A pass that draws nothing and reads the previous output back for its
// listeners, always as RGBA bytes.
class GLReadBackPass : public IGLCanvasVideoRenderNodePass, public NotifyListenerCollection, public Logable {
public:
    static constexpr int BYTES_PER_PIXEL = 4;

    GLReadBackPass(BaseLog *log, const char *name) : Logable(log), name_(name) {}

    bool reset() override;
    void forget_context_objects() override { framebuffer_.forget(); }
    void set_enable(bool enable) override { enabled_ = enable; }
    bool is_enable() override { return enabled_; }
    const char *name() override { return name_; }
    bool check_init_shader() { return true; }
    void destory_resource() { framebuffer_.destroy(); }

protected:
    // A buffer of the rectangle's RGBA pixels, bottom row first; null when the
    // source cannot be read (incomplete framebuffer) or nothing was allocated.
    // `incomplete` tells the two apart.
    std::unique_ptr<uint8_t[]> read_rgba(GL2DTexture *source, int x, int y, int width, int height,
                                         bool *incomplete);

private:
    const char *name_;
    GLPassFramebuffer framebuffer_;
    bool enabled_ = true;
};

}  // namespace ZMedia
