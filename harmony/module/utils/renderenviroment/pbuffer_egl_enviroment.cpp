/*
 * Wraps an EGLSurfaceContext whose surface is a pbuffer, so that GL work can run with no window.
 * The constructor builds everything at once and activate and inactivate then bind and unbind it on
 * the calling thread. The default size is process-wide and is not applied by the constructor,
 * which takes its size from the caller.
 */
#include "harmony/module/utils/renderenviroment/pbuffer_egl_enviroment.h"

#include <atomic>

#include "common/log/base_log.h"
#include "harmony/module/utils/renderenviroment/egl_helper.h"

namespace ZMedia {

namespace {

std::atomic<int> g_default_width{PBufferEGLEnviroment::DEFAULT_WIDTH};
std::atomic<int> g_default_height{PBufferEGLEnviroment::DEFAULT_HEIGHT};

}  // namespace

void PBufferEGLEnviroment::set_default_size(int width, int height) {
    g_default_width = width;
    g_default_height = height;
}

int PBufferEGLEnviroment::default_width() {
    return g_default_width;
}

int PBufferEGLEnviroment::default_height() {
    return g_default_height;
}

PBufferEGLEnviroment::PBufferEGLEnviroment(int width, int height, void *share_context, BaseLog *log)
    : Logable(log), egl_(log, "PBufferEGLEnviroment"), height_(height), width_(width),
      share_context_(share_context) {
    // The result is dropped, since a constructor cannot return it; a failed creation shows later,
    // when activate finds no surface and answers false.
    init();
}

bool PBufferEGLEnviroment::init() {
    // The callback runs inside create and is not kept, so capturing this is enough.
    return egl_.create(EGL_PBUFFER_BIT, share_context_, [this](EGLDisplay display, EGLConfig config) {
        EGLSurface surface = EGLHelper::create_pbuffer_surface(display, config, width_, height_, log_);
        if (surface == EGL_NO_SURFACE)
            ZLOG(log_, LOG_LEVEL_ERROR, "egl create pbuffer surface error");
        return surface;
    });
}

bool PBufferEGLEnviroment::activate() {
    return egl_.make_current();
}

bool PBufferEGLEnviroment::inactivate() {
    return egl_.release_current();
}

void PBufferEGLEnviroment::set_enable(bool) {}

void *PBufferEGLEnviroment::get_context() {
    return egl_.context();
}

bool PBufferEGLEnviroment::recreate(void *) {
    return false;
}

}  // namespace ZMedia
