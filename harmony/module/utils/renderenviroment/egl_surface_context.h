#pragma once

#include <EGL/egl.h>

#include <functional>

#include "common/log/logable.h"

namespace ZMedia {

// One context on one surface of the default display: what the pbuffer and
// the window environments share. Destroyed with the object.
class EGLSurfaceContext : public Logable {
public:
    using SurfaceMaker = std::function<EGLSurface(EGLDisplay, EGLConfig)>;

    // owner names the environment in the destroy error line.
    EGLSurfaceContext(BaseLog *log, const char *owner);
    ~EGLSurfaceContext() override;

    EGLSurfaceContext(const EGLSurfaceContext &) = delete;
    EGLSurfaceContext &operator=(const EGLSurfaceContext &) = delete;

    // Display, a config for surface_types, a context sharing share_context,
    // then the surface from make_surface. False at the first step that fails;
    // what was made stays until destroy.
    bool create(EGLint surface_types, void *share_context, const SurfaceMaker &make_surface);
    void destroy();

    bool make_current();
    bool release_current();
    bool swap_buffers();
    void *context() const { return context_; }

private:
    const char *owner_;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
};

}  // namespace ZMedia
