#pragma once

#include "common/graphics/opengl/i_gl_render_enviroment.h"
#include "common/log/logable.h"
#include "harmony/module/utils/renderenviroment/egl_surface_context.h"
#include "harmony/module/utils/renderenviroment/i_egl_enviroment_interface.h"

namespace ZMedia {

// An off-screen context on a pbuffer of the default display.
class PBufferEGLEnviroment : public IEGLEnviromentInterface, public IGLRenderEnviroment, public Logable {
public:
    // The size the player's off-screen environments are made with, unless
    // set_default_size lowered it (nothing draws into them; a large pbuffer
    // only costs memory on a software renderer).
    static constexpr int DEFAULT_WIDTH = 4096;
    static constexpr int DEFAULT_HEIGHT = 2160;
    static void set_default_size(int width, int height);
    static int default_width();
    static int default_height();

    PBufferEGLEnviroment(int width, int height, void *share_context, BaseLog *log);
    ~PBufferEGLEnviroment() override = default;

    PBufferEGLEnviroment(const PBufferEGLEnviroment &) = delete;
    PBufferEGLEnviroment &operator=(const PBufferEGLEnviroment &) = delete;

    bool activate() override;
    bool inactivate() override;
    void set_enable(bool enable) override;

    void *get_context() override;
    // A pbuffer keeps its context: false, nothing changes.
    bool recreate(void *share_context) override;

private:
    bool init();

    EGLSurfaceContext egl_;
    int height_;
    int width_;
    void *share_context_;
};

}  // namespace ZMedia
