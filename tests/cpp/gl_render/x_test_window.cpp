#include "x_test_window.h"

#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

#include <chrono>
#include <thread>

namespace ZMedia::test {

XTestWindow::XTestWindow(int width, int height) {
    // The server may refuse a connection for a moment while many tests start.
    for (int attempt = 0; !display_ && attempt < 50; ++attempt) {
        display_ = XOpenDisplay(nullptr);
        if (!display_)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!display_)
        return;
    int screen = DefaultScreen(display_);
    window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, width, height, 0,
                                  BlackPixel(display_, screen), BlackPixel(display_, screen));
    // Tests run side by side on one screen: the window keeps its own
    // contents off-screen so that read-backs never see a neighbour's.
    XCompositeRedirectWindow(display_, window_, CompositeRedirectManual);
    XSelectInput(display_, window_, StructureNotifyMask);
    XMapWindow(display_, window_);
    // Bounded: Xvfb maps at once without a window manager.
    for (int i = 0; i < 1000; ++i) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == MapNotify)
            break;
    }
}

XTestWindow::~XTestWindow() {
    destroy();
    if (display_)
        XCloseDisplay(display_);
}

void XTestWindow::destroy() {
    if (window_ == 0)
        return;
    XDestroyWindow(display_, window_);
    XSync(display_, False);
    window_ = 0;
}

uint32_t XTestWindow::pixel(int x, int y) {
    XImage *image = XGetImage(display_, window_, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0xFFFFFFFFu;
    uint32_t value = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
    XDestroyImage(image);
    return value;
}

}  // namespace ZMedia::test
