#pragma once

#include "common/graphics/opengl/i_gl_render_enviroment.h"
#include "common/log/logable.h"
#include "harmony/module/utils/renderenviroment/egl_surface_context.h"
#include "harmony/module/utils/renderenviroment/i_egl_enviroment_interface.h"

namespace ZMedia {

// A context on the application's native window (not owned), sharing the
// objects of another context so that textures made elsewhere can be drawn.
class WindowEGLEnviroment : public IEGLEnviromentInterface,
                            public IGLDoubleBufferingRenderEnviroment,
                            public Logable {
public:
    WindowEGLEnviroment(void *native_window, void *share_context, BaseLog *log);
    ~WindowEGLEnviroment() override = default;

    WindowEGLEnviroment(const WindowEGLEnviroment &) = delete;
    WindowEGLEnviroment &operator=(const WindowEGLEnviroment &) = delete;

    bool activate() override;
    bool inactivate() override;
    void set_enable(bool enable) override;
    bool swap_buffers() override;

    void *get_context() override;
    // Rebuilds context and surface on the new share context.
    bool recreate(void *share_context) override;

private:
    bool init();

    EGLSurfaceContext egl_;
    void *share_context_;
    void *native_window_;
};

}  // namespace ZMedia
