#pragma once

#include <memory>

#include "common/graphics/opengl/i_gl_canvas_render_environment.h"
#include "common/log/logable.h"
#include "harmony/module/utils/renderenviroment/i_egl_enviroment_interface.h"
#include "harmony/module/utils/renderenviroment/window_egl_enviroment.h"

namespace ZMedia {

// One native window (not owned) as the canvas the render engine draws into.
// Its window environment exists from start to stop.
class HarmonyCanvasRenderEnvironment : public IGLCanvasRenderEnvironment, public Logable {
public:
    HarmonyCanvasRenderEnvironment(void *native_window, BaseLog *log);
    ~HarmonyCanvasRenderEnvironment() override = default;

    HarmonyCanvasRenderEnvironment(const HarmonyCanvasRenderEnvironment &) = delete;
    HarmonyCanvasRenderEnvironment &operator=(const HarmonyCanvasRenderEnvironment &) = delete;

    // Makes the window environment sharing share's objects; false when it
    // exists already or there is nothing to share with.
    bool start(IEGLEnviromentInterface *share);
    // Drops the window and its environment; whether there was one.
    bool stop();

    bool begin_render() override;
    bool begin_render_window_buffer() override;
    bool end_render_window_buffer() override;
    bool end_render() override;
    IGLDoubleBufferingRenderEnviroment *get_render_enviroment() override;
    // The surface follows the native window.
    void resize(int width, int height) override;

private:
    void *native_window_;
    std::unique_ptr<WindowEGLEnviroment> window_enviroment_;
};

}  // namespace ZMedia
