#pragma once

// Native windows of the platform, as the core uses them: a window made from
// the surface id the application hands over, given to EGL as it stands.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Opaque. On this desktop the handle's value is the X11 window id, which is
// what eglCreateWindowSurface takes as a native window here.
typedef struct OHNativeWindow OHNativeWindow;

// Makes the native window of a surface. Here a surface id is an X11 window
// id on the default display; it must name an existing window. 0 on success
// (then *window is set), non-zero otherwise (then *window is null).
int32_t OH_NativeWindow_CreateNativeWindowFromSurfaceId(uint64_t surfaceId, OHNativeWindow **window);

#ifdef __cplusplus
}
#endif
