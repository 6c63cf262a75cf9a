#include "native_window/oh_native_window.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

namespace {

constexpr int32_t kOk = 0;
constexpr int32_t kInvalidSurface = -1;

// One connection for the process, like the platform's window service;
// Xlib reports a bad window id through the process-wide error handler, so
// checks install their own for the duration and are serialised.
std::mutex g_check_mutex;
Display *g_display = nullptr;
bool g_window_missing = false;

int note_error(Display *, XErrorEvent *) {
    g_window_missing = true;
    return 0;
}

// A busy X server may refuse a connection for a moment.
Display *connection() {
    for (int attempt = 0; !g_display && attempt < 20; ++attempt) {
        g_display = XOpenDisplay(nullptr);
        if (!g_display)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return g_display;
}

bool window_exists(Window id) {
    std::lock_guard<std::mutex> lock(g_check_mutex);
    Display *display = connection();
    if (!display)
        return false;
    g_window_missing = false;
    XErrorHandler previous = XSetErrorHandler(note_error);
    XWindowAttributes attributes;
    Status found = XGetWindowAttributes(display, id, &attributes);
    XSync(display, False);
    XSetErrorHandler(previous);
    return found != 0 && !g_window_missing;
}

}  // namespace

extern "C" int32_t OH_NativeWindow_CreateNativeWindowFromSurfaceId(uint64_t surface_id,
                                                                   OHNativeWindow **window) {
    if (window == nullptr)
        return kInvalidSurface;
    *window = nullptr;
    // X11 resource ids have 29 bits; anything wider or 0 names no window.
    if (surface_id == 0 || surface_id > 0x1FFFFFFFu)
        return kInvalidSurface;
    if (!window_exists(static_cast<Window>(surface_id)))
        return kInvalidSurface;
    *window = reinterpret_cast<OHNativeWindow *>(static_cast<uintptr_t>(surface_id));
    return kOk;
}
