#pragma once

// Native images of the platform, as the core uses them: an image owns a
// native window that the video decoder renders onto; every arrival is
// announced on the image's own thread and latched into a GL texture.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OH_NativeImage OH_NativeImage;
typedef struct OHNativeWindow OHNativeWindow;

typedef void (*OH_OnFrameAvailable)(void *context);
typedef struct OH_OnFrameAvailableListener {
    void *context;
    OH_OnFrameAvailable onFrameAvailable;
} OH_OnFrameAvailableListener;

// textureId may be 0xFFFFFFFF (none yet); textureTarget is GL_TEXTURE_EXTERNAL_OES.
OH_NativeImage *OH_NativeImage_Create(uint32_t textureId, uint32_t textureTarget);
// The image's window: only the video decoder accepts it as a surface.
OHNativeWindow *OH_NativeImage_AcquireNativeWindow(OH_NativeImage *image);
int32_t OH_NativeImage_SetOnFrameAvailableListener(OH_NativeImage *image,
                                                   OH_OnFrameAvailableListener listener);
int32_t OH_NativeImage_AttachContext(OH_NativeImage *image, uint32_t textureId);
int32_t OH_NativeImage_DetachContext(OH_NativeImage *image);
// With the caller's GL context current: the newest arrived picture becomes the
// content of the attached texture.
int32_t OH_NativeImage_UpdateSurfaceImage(OH_NativeImage *image);
int32_t OH_NativeImage_GetTransformMatrix(OH_NativeImage *image, float matrix[16]);
// Waits for a frame-available callback in flight; none follows.
void OH_NativeImage_Destroy(OH_NativeImage **image);

#ifdef __cplusplus
}
#endif
