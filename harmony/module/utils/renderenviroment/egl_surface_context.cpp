/*
 * Owns a display, context and surface trio and takes it through create, make_current, drawing,
 * swap_buffers, release_current and destroy. The environments supply only the surface step, as a
 * callback that create runs last with the display and config it settled on. Creation binds nothing
 * to the thread, so make_current has to come before any GL call. An empty handle marks a step not
 * reached, which is how destroy cleans up after a partial create.
 */
#include "harmony/module/utils/renderenviroment/egl_surface_context.h"

#include "common/log/base_log.h"
#include "harmony/module/utils/renderenviroment/egl_helper.h"

namespace ZMedia {

EGLSurfaceContext::EGLSurfaceContext(BaseLog *log, const char *owner) : Logable(log), owner_(owner) {}

EGLSurfaceContext::~EGLSurfaceContext() {
    destroy();
}

// Overwrites the three handles without freeing old ones, so destroy must come first when the
// object is used again.
bool EGLSurfaceContext::create(EGLint surface_types, void *share_context, const SurfaceMaker &make_surface) {
    display_ = EGLHelper::create_display(log_);
    if (display_ == EGL_NO_DISPLAY) {
        ZLOG(log_, LOG_LEVEL_ERROR, "egl create display error");
        return false;
    }
    EGLConfig config = EGLHelper::get_compatibility_egl_config(display_, surface_types, log_);
    if (config == nullptr) {
        ZLOG(log_, LOG_LEVEL_ERROR, "egl get config error");
        return false;
    }
    context_ = EGLHelper::create_compatibility_egl_context(display_, config, share_context, log_);
    if (context_ == EGL_NO_CONTEXT) {
        ZLOG(log_, LOG_LEVEL_ERROR, "egl create context");
        return false;
    }
    surface_ = make_surface(display_, config);
    return surface_ != EGL_NO_SURFACE;
}

void EGLSurfaceContext::destroy() {
    if (display_ == EGL_NO_DISPLAY)
        return;
    // Each call below stands left of "&& ok", so it runs even when an earlier one failed.
    bool ok = true;
    // Only this context is taken off the thread; another one current here stays.
    if (context_ != EGL_NO_CONTEXT && eglGetCurrentContext() == context_)
        ok = eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) && ok;
    // The context was taken off the thread first because EGL puts off destroying a surface or
    // context that is still current.
    if (surface_ != EGL_NO_SURFACE)
        ok = eglDestroySurface(display_, surface_) && ok;
    if (context_ != EGL_NO_CONTEXT)
        ok = eglDestroyContext(display_, context_) && ok;
    if (!ok)
        ZLOG(log_, LOG_LEVEL_ERROR, "%s destroy error=%d", owner_, eglGetError());
    // The empty display makes a second destroy, such as the destructor's after an explicit one,
    // return at once.
    display_ = EGL_NO_DISPLAY;
    context_ = EGL_NO_CONTEXT;
    surface_ = EGL_NO_SURFACE;
}

bool EGLSurfaceContext::make_current() {
    // Without its surface the context could still go current surfaceless,
    // which would hide a failed creation from the caller.
    if (surface_ == EGL_NO_SURFACE) {
        ZLOG(log_, LOG_LEVEL_ERROR, "egl make current error=%d", EGL_BAD_SURFACE);
        return false;
    }
    if (!eglMakeCurrent(display_, surface_, surface_, context_)) {
        ZLOG(log_, LOG_LEVEL_ERROR, "egl make current error=%d", eglGetError());
        return false;
    }
    return true;
}

// Unbinds whatever context is current on the calling thread, without the ownership check that
// destroy makes.
bool EGLSurfaceContext::release_current() {
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT)) {
        ZLOG(log_, LOG_LEVEL_ERROR, "egl make current error=%d", eglGetError());
        return false;
    }
    return true;
}

// The surface must be current on the calling thread, so this belongs between make_current and
// release_current.
bool EGLSurfaceContext::swap_buffers() {
    if (!eglSwapBuffers(display_, surface_)) {
        ZLOG(log_, LOG_LEVEL_ERROR, "egl make current error=%d", eglGetError());
        return false;
    }
    return true;
}

}  // namespace ZMedia
