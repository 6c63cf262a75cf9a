/*
 * Carries decoded pictures to a GL texture. arrive() stores the newest picture and counts a
 * signal, the image's own thread turns signals into listener calls, and update() uploads the
 * newest picture to a private 2D texture that an EGL image shares with the attached external one.
 * A mutex guards the picture, counters, listener and quit flag; the GL fields are used outside it,
 * so attach, update and detach must not overlap. A texture has to be attached before update() can
 * succeed.
 */
#include "image.h"

#include <atomic>
#include <chrono>

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

namespace {

constexpr int32_t kOk = 0;
constexpr int32_t kError = -1;

std::atomic<int> g_callback_delay_ms{0};
std::atomic<int> g_withheld_callbacks{0};

// Withholds one callback when a count is left.
bool take_withheld() {
    // A failed exchange reloads left, so the loop tests the new count again; the count cannot drop
    // below zero when several image threads compete.
    int left = g_withheld_callbacks.load();
    while (left > 0)
        if (g_withheld_callbacks.compare_exchange_weak(left, left - 1))
            return true;
    return false;
}

// An extension entry point, looked up once on first use. It may be null, in which case update()
// reports an error.
PFNEGLCREATEIMAGEKHRPROC create_image() {
    static auto fn = reinterpret_cast<PFNEGLCREATEIMAGEKHRPROC>(eglGetProcAddress("eglCreateImageKHR"));
    return fn;
}

PFNEGLDESTROYIMAGEKHRPROC destroy_image() {
    static auto fn = reinterpret_cast<PFNEGLDESTROYIMAGEKHRPROC>(eglGetProcAddress("eglDestroyImageKHR"));
    return fn;
}

PFNGLEGLIMAGETARGETTEXTURE2DOESPROC image_target() {
    static auto fn =
        reinterpret_cast<PFNGLEGLIMAGETARGETTEXTURE2DOESPROC>(eglGetProcAddress("glEGLImageTargetTexture2DOES"));
    return fn;
}

}  // namespace

namespace ZMedia::standin::vdec {

void set_image_callback_delay_ms(int delay_ms) { g_callback_delay_ms = delay_ms; }
void withhold_image_callbacks(int count) { g_withheld_callbacks = count; }

}  // namespace ZMedia::standin::vdec

// The thread enters callback_loop() at once, so thread_ has to be declared after the members that
// the loop uses.
OH_NativeImage::OH_NativeImage() : thread_([this] { callback_loop(); }) {}

// Must not run from the listener itself, since the callback thread would then join itself.
OH_NativeImage::~OH_NativeImage() {
    {
        // The flag is set under the lock so that the loop cannot miss it between testing its
        // condition and going to sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        changed_.notify_all();
    }
    // Waits for a callback in flight; none follows.
    thread_.join();
    release_gl();
}

// The handle is just the address of a member: distinct for each image and meaningful only while
// the image lives.
OHNativeWindow *OH_NativeImage::window() { return reinterpret_cast<OHNativeWindow *>(&tag_); }

void OH_NativeImage::set_listener(const OH_OnFrameAvailableListener &listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    listener_ = listener;
}

void OH_NativeImage::arrive(ZMedia::standin::vdec::Picture picture) {
    // The picture is moved into a shared constant object before locking; readers then share it
    // without copying pixels.
    auto shared = std::make_shared<const ZMedia::standin::vdec::Picture>(std::move(picture));
    std::lock_guard<std::mutex> lock(mutex_);
    newest_ = std::move(shared);
    ++arrivals_;
    // Signals are counted, not merged: two pictures arriving before the thread wakes give two
    // callbacks, though only the second picture is still there.
    ++signals_;
    changed_.notify_all();
}

bool OH_NativeImage::last(ZMedia::standin::vdec::Picture *picture) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!newest_)
        return false;
    *picture = *newest_;
    return true;
}

int64_t OH_NativeImage::arrivals() {
    std::lock_guard<std::mutex> lock(mutex_);
    return arrivals_;
}

void OH_NativeImage::callback_loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return quit_ || signals_ > 0; });
        // Quitting goes before pending signals, which are dropped.
        if (quit_)
            return;
        --signals_;
        if (take_withheld())
            continue;
        // The listener is copied and the lock released so that the callback may call into this
        // image without deadlock. A listener set during the delay applies from the next signal.
        const OH_OnFrameAvailableListener listener = listener_;
        lock.unlock();
        const int delay = g_callback_delay_ms.load();
        if (delay > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        if (listener.onFrameAvailable)
            listener.onFrameAvailable(listener.context);
        lock.lock();
    }
}

int32_t OH_NativeImage::attach(uint32_t texture) {
    if (eglGetCurrentContext() == EGL_NO_CONTEXT || is_attached_)
        return kError;
    // Only the texture name is recorded; update() binds the picture to it.
    attached_ = texture;
    is_attached_ = true;
    return kOk;
}

int32_t OH_NativeImage::detach() {
    if (!is_attached_)
        return kError;
    release_gl();
    is_attached_ = false;
    return kOk;
}

void OH_NativeImage::release_gl() {
    if (egl_image_ != EGL_NO_IMAGE_KHR && destroy_image())
        destroy_image()(egl_display_, egl_image_);
    egl_image_ = EGL_NO_IMAGE_KHR;
    if (own_texture_ && eglGetCurrentContext() != EGL_NO_CONTEXT)
        glDeleteTextures(1, &own_texture_);
    own_texture_ = 0;
    texture_width_ = texture_height_ = 0;
    // Without this, an update() after attaching another texture would see the same picture, return
    // early and leave that texture without content.
    latched_.reset();
}

int32_t OH_NativeImage::update() {
    const EGLContext context = eglGetCurrentContext();
    if (context == EGL_NO_CONTEXT || !is_attached_ || !create_image() || !image_target())
        return kError;
    std::shared_ptr<const ZMedia::standin::vdec::Picture> picture;
    {
        // Held only to take the pointer, so a slow upload does not block arrive().
        std::lock_guard<std::mutex> lock(mutex_);
        picture = newest_;
    }
    if (!picture || picture->width <= 0 || picture->height <= 0)
        return kError;
    // The same object as last time is already in the texture, so there is nothing to upload.
    if (picture == latched_)
        return kOk;

    if (!own_texture_)
        glGenTextures(1, &own_texture_);
    glBindTexture(GL_TEXTURE_2D, own_texture_);
    // RGBA rows are a multiple of four bytes, so this alignment adds no padding: three pixels take
    // 12 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (picture->width != texture_width_ || picture->height != texture_height_ || egl_image_ == EGL_NO_IMAGE_KHR) {
        if (egl_image_ != EGL_NO_IMAGE_KHR)
            destroy_image()(egl_display_, egl_image_);
        egl_image_ = EGL_NO_IMAGE_KHR;
        // A new size needs new storage, and so a new image of it.
        glDeleteTextures(1, &own_texture_);
        glGenTextures(1, &own_texture_);
        glBindTexture(GL_TEXTURE_2D, own_texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture->width, picture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     picture->rgba.data());
        egl_display_ = eglGetCurrentDisplay();
        const EGLint attributes[] = {EGL_GL_TEXTURE_LEVEL_KHR, 0, EGL_IMAGE_PRESERVED_KHR, EGL_TRUE, EGL_NONE};
        egl_image_ = create_image()(egl_display_, context, EGL_GL_TEXTURE_2D_KHR,
                                    reinterpret_cast<EGLClientBuffer>(static_cast<uintptr_t>(own_texture_)),
                                    attributes);
        if (egl_image_ == EGL_NO_IMAGE_KHR) {
            glBindTexture(GL_TEXTURE_2D, 0);
            return kError;
        }
        texture_width_ = picture->width;
        texture_height_ = picture->height;
    } else {
        // Same size: the pixels are replaced in place, and the storage and its EGL image are kept.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, picture->width, picture->height, GL_RGBA, GL_UNSIGNED_BYTE,
                        picture->rgba.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindTexture(GL_TEXTURE_EXTERNAL_OES, attached_);
    image_target()(GL_TEXTURE_EXTERNAL_OES, static_cast<GLeglImageOES>(egl_image_));
    // The external texture binding is left at 0, so the caller has to bind its texture again
    // before drawing.
    glBindTexture(GL_TEXTURE_EXTERNAL_OES, 0);
    latched_ = picture;
    return glGetError() == GL_NO_ERROR ? kOk : kError;
}
