#pragma once

#include <X11/Xlib.h>

#include <cstdint>

namespace ZMedia::test {

// A mapped X11 window on $DISPLAY, as the application's surface would be.
class XTestWindow {
public:
    XTestWindow(int width, int height);
    ~XTestWindow();

    XTestWindow(const XTestWindow &) = delete;
    XTestWindow &operator=(const XTestWindow &) = delete;

    bool ok() const { return window_ != 0; }
    uint64_t surface_id() const { return window_; }
    // 0xRRGGBB of one pixel as the X server holds it (y from the top).
    uint32_t pixel(int x, int y);
    // Destroys the window now; the id then names nothing.
    void destroy();

private:
    Display *display_ = nullptr;
    Window window_ = 0;
};

}  // namespace ZMedia::test
