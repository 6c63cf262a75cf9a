/*
 * Wraps an EGLSurfaceContext whose surface is the native window. The constructor builds it, a
 * frame goes through activate, swap_buffers and inactivate, and recreate swaps the whole trio for
 * one on another share context. As with the pbuffer environment, a failed build is not reported by
 * the constructor but by activate.
 */
#include "harmony/module/utils/renderenviroment/window_egl_enviroment.h"

#include "common/log/base_log.h"
#include "harmony/module/utils/renderenviroment/egl_helper.h"

namespace ZMedia {

WindowEGLEnviroment::WindowEGLEnviroment(void *native_window, void *share_context, BaseLog *log)
    : Logable(log), egl_(log, "WindowEGLEnviroment"), share_context_(share_context),
      native_window_(native_window) {
    init();
}

bool WindowEGLEnviroment::init() {
    // The config must allow window surfaces as well as the pbuffers whose
    // contexts this one shares.
    return egl_.create(EGL_PBUFFER_BIT | EGL_WINDOW_BIT, share_context_,
                       [this](EGLDisplay display, EGLConfig config) {
                           EGLSurface surface =
                               EGLHelper::create_window_surface(display, config, native_window_, log_);
                           if (surface == EGL_NO_SURFACE)
                               ZLOG(log_, LOG_LEVEL_ERROR, "egl create window surface error");
                           return surface;
                       });
}

bool WindowEGLEnviroment::activate() {
    return egl_.make_current();
}

bool WindowEGLEnviroment::inactivate() {
    return egl_.release_current();
}

void WindowEGLEnviroment::set_enable(bool) {}

bool WindowEGLEnviroment::swap_buffers() {
    return egl_.swap_buffers();
}

void *WindowEGLEnviroment::get_context() {
    return egl_.context();
}

bool WindowEGLEnviroment::recreate(void *share_context) {
    // The old surface has to go first, because EGL allows a native window only one window surface
    // at a time.
    egl_.destroy();
    // init reads this member, so it is set before the rebuild. If that fails the old context is
    // gone as well, and activate answers false.
    share_context_ = share_context;
    return init();
}

}  // namespace ZMedia
