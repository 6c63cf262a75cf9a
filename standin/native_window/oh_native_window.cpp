#include "native_window/oh_native_window.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <mutex>

namespace {

constexpr int32_t kOk = 0;
constexpr int32_t kInvalidSurface = -1;

// Xlib reports a bad window id through the process-wide error handler, so
// the check installs its own for the duration and serialises callers.
std::mutex g_check_mutex;
bool g_window_missing = false;

int note_error(Display *, XErrorEvent *) {
    g_window_missing = true;
    return 0;
}

bool window_exists(Window id) {
    std::lock_guard<std::mutex> lock(g_check_mutex);
    std::unique_ptr<Display, int (*)(Display *)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
        return false;
    g_window_missing = false;
    XErrorHandler previous = XSetErrorHandler(note_error);
    XWindowAttributes attributes;
    Status found = XGetWindowAttributes(display.get(), id, &attributes);
    XSync(display.get(), False);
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
