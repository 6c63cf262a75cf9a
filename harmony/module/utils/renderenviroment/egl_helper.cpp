/*
 * Walks the EGL setup in the order EGL demands: an initialised display, a config chosen on it, a
 * context made for that config, then a pbuffer or window surface on the same config. No state is
 * kept between calls, so the caller carries each handle into the next step and destroys contexts
 * and surfaces itself, as EGLSurfaceContext does. The two compatibility methods try ES 3 and
 * repeat the plain method with ES 2 when that gives nothing.
 */
#include "harmony/module/utils/renderenviroment/egl_helper.h"

#include <cstdint>
#include <vector>

#include "common/log/base_log.h"

namespace ZMedia {

namespace {

constexpr EGLint kRenderableES2 = EGL_OPENGL_ES2_BIT;
// EGL_OPENGL_ES2_BIT with EGL_OPENGL_ES3_BIT_KHR.
constexpr EGLint kRenderableES3 = 0x44;

}  // namespace

// Initialising a display that is already initialised succeeds and changes nothing, so each
// environment can call this for the one default display. Terminating it for one environment would
// take the contexts and surfaces of the others with it.
EGLDisplay EGLHelper::create_display(BaseLog *log) {
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY) {
        ZLOG(log, LOG_LEVEL_ERROR, "no display error=%d", eglGetError());
        return EGL_NO_DISPLAY;
    }
    if (!eglInitialize(display, nullptr, nullptr)) {
        ZLOG(log, LOG_LEVEL_ERROR, "egl init error=%d", eglGetError());
        return EGL_NO_DISPLAY;
    }
    return display;
}

EGLConfig EGLHelper::get_egl_config(EGLDisplay display, EGLOpenGLVersion version, EGLint surface_types,
                                    BaseLog *log) {
    // The sizes are minimums, so a config with 24-bit depth matches too. The two type entries are
    // bit masks, and a config must have all the requested bits.
    const EGLint attributes[] = {EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                 EGL_DEPTH_SIZE, 8, EGL_STENCIL_SIZE, 8, EGL_SURFACE_TYPE, surface_types,
                                 EGL_RENDERABLE_TYPE, version == OPENGL_ES_3 ? kRenderableES3 : kRenderableES2,
                                 EGL_NONE};
    EGLConfig first = nullptr;
    EGLint found = 0;
    if (!eglChooseConfig(display, attributes, &first, 1, &found)) {
        ZLOG(log, LOG_LEVEL_ERROR, "egl choose config error=%d", eglGetError());
        return nullptr;
    }
    // A search that matches nothing still succeeds with a count of 0, so there is no EGL error to
    // log in this case.
    if (found <= 0)
        return nullptr;
    // The first call offers room for 1 config, which caps found at 1: with 20 matches it is still
    // 1, and the second call fills a vector of one.
    std::vector<EGLConfig> configs(static_cast<size_t>(found));
    if (!eglChooseConfig(display, attributes, configs.data(), found, &found) || found <= 0) {
        ZLOG(log, LOG_LEVEL_ERROR, "egl choose config by num config error=%d", eglGetError());
        return nullptr;
    }
    return configs[0];
}

EGLConfig EGLHelper::get_compatibility_egl_config(EGLDisplay display, EGLint surface_types, BaseLog *log) {
    EGLConfig config = get_egl_config(display, OPENGL_ES_3, surface_types, log);
    if (config == nullptr)
        config = get_egl_config(display, OPENGL_ES_2, surface_types, log);
    if (config == nullptr)
        ZLOG(log, LOG_LEVEL_ERROR, "egl config error can't find");
    return config;
}

// Version 3 is tried first even on a config that came from the ES 2 fallback. A failed try logs
// its own error although version 2 may then succeed; only the last line here means that there is
// no context.
EGLContext EGLHelper::create_compatibility_egl_context(EGLDisplay display, EGLConfig config,
                                                       void *share_context, BaseLog *log) {
    EGLContext context = create_egl_context(display, config, share_context, OPENGL_ES_3, log);
    if (context == EGL_NO_CONTEXT)
        context = create_egl_context(display, config, share_context, OPENGL_ES_2, log);
    if (context == EGL_NO_CONTEXT)
        ZLOG(log, LOG_LEVEL_ERROR, "egl context create error");
    return context;
}

EGLContext EGLHelper::create_egl_context(EGLDisplay display, EGLConfig config, void *share_context,
                                         EGLOpenGLVersion version, BaseLog *log) {
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, version == OPENGL_ES_3 ? 3 : 2, EGL_NONE};
    // A share context has to belong to the same display. With null the new context starts with
    // objects of its own.
    EGLContext share = share_context != nullptr ? static_cast<EGLContext>(share_context) : EGL_NO_CONTEXT;
    EGLContext context = eglCreateContext(display, config, share, attributes);
    if (context == EGL_NO_CONTEXT)
        ZLOG(log, LOG_LEVEL_ERROR, "egl create context error=%d", eglGetError());
    return context;
}

EGLSurface EGLHelper::create_pbuffer_surface(EGLDisplay display, EGLConfig config, int width, int height,
                                             BaseLog *log) {
    const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, attributes);
    if (surface == EGL_NO_SURFACE)
        ZLOG(log, LOG_LEVEL_ERROR, "egl create window surface error=%d", eglGetError());
    return surface;
}

EGLSurface EGLHelper::create_window_surface(EGLDisplay display, EGLConfig config, void *native_window,
                                            BaseLog *log) {
    // The platform's native window handle is what EGL takes as its window.
    auto window = (EGLNativeWindowType)(reinterpret_cast<uintptr_t>(native_window));
    // The config must have been chosen with EGL_WINDOW_BIT. The null list takes EGL's default
    // attributes, and the surface gets its size from the window.
    EGLSurface surface = eglCreateWindowSurface(display, config, window, nullptr);
    if (surface == EGL_NO_SURFACE)
        ZLOG(log, LOG_LEVEL_ERROR, "egl create window surface error=%d", eglGetError());
    return surface;
}

}  // namespace ZMedia
