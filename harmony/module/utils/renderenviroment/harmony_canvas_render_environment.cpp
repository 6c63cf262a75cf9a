/*
 * Drives one window environment through the frame calls of the render engine. A frame runs
 * begin_render, which binds the context, then the drawing, end_render_window_buffer, which
 * presents it, and end_render, which unbinds it. Outside start and stop there is no environment,
 * and begin_render and end_render answer false.
 */
#include "harmony/module/utils/renderenviroment/harmony_canvas_render_environment.h"

namespace ZMedia {

HarmonyCanvasRenderEnvironment::HarmonyCanvasRenderEnvironment(void *native_window, BaseLog *log)
    : Logable(log), native_window_(native_window) {}

bool HarmonyCanvasRenderEnvironment::start(IEGLEnviromentInterface *share) {
    if (window_enviroment_ || !share)
        return false;
    // True tells only that the object was made; if its context or surface failed, begin_render is
    // what answers false.
    window_enviroment_ = std::make_unique<WindowEGLEnviroment>(native_window_, share->get_context(), log_);
    return true;
}

bool HarmonyCanvasRenderEnvironment::stop() {
    // The window is forgotten for good, so this object cannot be started on it again.
    native_window_ = nullptr;
    bool had = window_enviroment_ != nullptr;
    window_enviroment_.reset();
    return had;
}

bool HarmonyCanvasRenderEnvironment::begin_render() {
    return window_enviroment_ && window_enviroment_->activate();
}

bool HarmonyCanvasRenderEnvironment::begin_render_window_buffer() {
    return true;
}

bool HarmonyCanvasRenderEnvironment::end_render_window_buffer() {
    // A failed present is logged by the environment; the frame is done either way.
    if (window_enviroment_)
        window_enviroment_->swap_buffers();
    return true;
}

bool HarmonyCanvasRenderEnvironment::end_render() {
    return window_enviroment_ && window_enviroment_->inactivate();
}

// The pointer stays owned here: it is null before start and dangles after stop.
IGLDoubleBufferingRenderEnviroment *HarmonyCanvasRenderEnvironment::get_render_enviroment() {
    return window_enviroment_.get();
}

void HarmonyCanvasRenderEnvironment::resize(int, int) {}

}  // namespace ZMedia
