#pragma once

#include <EGL/egl.h>

namespace ZMedia {

class BaseLog;

// The EGL steps every environment takes. Failures are logged with the EGL
// error and answer null.
class EGLHelper {
public:
    enum EGLOpenGLVersion {
        OPENGL_ES_2 = 0,
        // OpenGL ES 3, which also runs ES 2 code.
        OPENGL_ES_3 = 1,
    };

    // The default display, initialised; it stays initialised for the process.
    static EGLDisplay create_display(BaseLog *log);
    // A config offering 8-bit RGBA, depth and stencil on the given surface
    // types (EGL_PBUFFER_BIT, EGL_WINDOW_BIT).
    static EGLConfig get_egl_config(EGLDisplay display, EGLOpenGLVersion version, EGLint surface_types,
                                    BaseLog *log);
    // ES 3 when offered, else ES 2.
    static EGLConfig get_compatibility_egl_config(EGLDisplay display, EGLint surface_types, BaseLog *log);
    // Client version 3, else 2.
    static EGLContext create_compatibility_egl_context(EGLDisplay display, EGLConfig config,
                                                       void *share_context, BaseLog *log);
    static EGLContext create_egl_context(EGLDisplay display, EGLConfig config, void *share_context,
                                         EGLOpenGLVersion version, BaseLog *log);
    static EGLSurface create_pbuffer_surface(EGLDisplay display, EGLConfig config, int width, int height,
                                             BaseLog *log);
    static EGLSurface create_window_surface(EGLDisplay display, EGLConfig config, void *native_window,
                                            BaseLog *log);
};

}  // namespace ZMedia
