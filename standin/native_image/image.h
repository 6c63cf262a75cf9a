// The native image stand-in: pictures rendered onto its window arrive from
// any thread; each arrival is announced on the image's own thread, in order;
// UpdateSurfaceImage latches the newest one into the attached texture.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "vdec_standin/video_decoder_standin.h"

struct OH_NativeImage {
public:
    OH_NativeImage();
    ~OH_NativeImage();
    OH_NativeImage(const OH_NativeImage &) = delete;
    OH_NativeImage &operator=(const OH_NativeImage &) = delete;

    OHNativeWindow *window();
    void set_listener(const OH_OnFrameAvailableListener &listener);
    void arrive(ZMedia::standin::vdec::Picture picture);
    bool last(ZMedia::standin::vdec::Picture *picture);
    int64_t arrivals();

    // GL side: the caller's thread, its context current.
    int32_t attach(uint32_t texture);
    int32_t detach();
    int32_t update();

private:
    // The window is an address inside the image, known to the image registry.
    struct WindowTag {
        OH_NativeImage *image;
    };

    void callback_loop();
    void release_gl();

    WindowTag tag_{this};

    // Guarded by mutex_.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::shared_ptr<const ZMedia::standin::vdec::Picture> newest_;
    int64_t arrivals_ = 0;
    int signals_ = 0;
    OH_OnFrameAvailableListener listener_{};
    bool quit_ = false;

    // Used only by the thread that has the GL context current.
    uint32_t attached_ = 0;
    bool is_attached_ = false;
    uint32_t own_texture_ = 0;
    EGLImageKHR egl_image_ = EGL_NO_IMAGE_KHR;
    EGLDisplay egl_display_ = EGL_NO_DISPLAY;
    int texture_width_ = 0;
    int texture_height_ = 0;
    std::shared_ptr<const ZMedia::standin::vdec::Picture> latched_;

    std::thread thread_;
};
