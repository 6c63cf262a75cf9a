// The native image's C functions and the registry of image windows.
#include <map>
#include <mutex>

#include "image.h"
#include "image_window.h"

namespace {

constexpr int32_t kOk = 0;
constexpr int32_t kError = -1;

// Guarded by g_images_mutex: the live images by window. A post holds it, so
// an image leaves the registry before it is destroyed and no post reaches a
// destroyed one.
std::mutex g_images_mutex;
std::map<OHNativeWindow *, OH_NativeImage *> g_images;

}  // namespace

namespace ZMedia::standin::vdec {

// The answer holds only for the moment of the call, since the lock is dropped on return;
// post_to_window therefore looks the window up again for itself.
bool is_image_window(OHNativeWindow *window) {
    std::lock_guard<std::mutex> lock(g_images_mutex);
    return window && g_images.count(window);
}

// A picture for a window that is no longer registered is dropped without a report. The registry
// mutex stays held while arrive runs, and it is not recursive, so nothing arrive calls on this
// thread may enter the registry again.
void post_to_window(OHNativeWindow *window, Picture picture) {
    std::lock_guard<std::mutex> lock(g_images_mutex);
    auto it = g_images.find(window);
    if (it != g_images.end())
        it->second->arrive(std::move(picture));
}

bool last_picture(OH_NativeImage *image, Picture *picture) { return image && image->last(picture); }

int64_t arrivals(OH_NativeImage *image) { return image ? image->arrivals() : 0; }

}  // namespace ZMedia::standin::vdec

extern "C" {

OH_NativeImage *OH_NativeImage_Create(uint32_t textureId, uint32_t textureTarget) {
    auto *image = new OH_NativeImage();
    std::lock_guard<std::mutex> lock(g_images_mutex);
    // Registered only once the constructor has finished, so a post cannot find a half-built image.
    g_images[image->window()] = image;
    return image;
}

OHNativeWindow *OH_NativeImage_AcquireNativeWindow(OH_NativeImage *image) {
    return image ? image->window() : nullptr;
}

int32_t OH_NativeImage_SetOnFrameAvailableListener(OH_NativeImage *image, OH_OnFrameAvailableListener listener) {
    if (!image)
        return kError;
    image->set_listener(listener);
    return kOk;
}

int32_t OH_NativeImage_AttachContext(OH_NativeImage *image, uint32_t textureId) {
    return image ? image->attach(textureId) : kError;
}

int32_t OH_NativeImage_DetachContext(OH_NativeImage *image) { return image ? image->detach() : kError; }

int32_t OH_NativeImage_UpdateSurfaceImage(OH_NativeImage *image) { return image ? image->update() : kError; }

int32_t OH_NativeImage_GetTransformMatrix(OH_NativeImage *image, float matrix[16]) {
    if (!image || !matrix)
        return kError;
    // Indices 0, 5, 10 and 15 are the diagonal, which gives the identity matrix in row or column
    // order alike.
    for (int i = 0; i < 16; ++i)
        matrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    return kOk;
}

void OH_NativeImage_Destroy(OH_NativeImage **image) {
    if (!image || !*image)
        return;
    {
        std::lock_guard<std::mutex> lock(g_images_mutex);
        // Erasing waits for a post in progress and shuts out later ones. The delete follows
        // outside the lock, so tearing down one image does not hold up posts to others.
        g_images.erase((*image)->window());
    }
    delete *image;
    *image = nullptr;
}

}  // extern "C"
