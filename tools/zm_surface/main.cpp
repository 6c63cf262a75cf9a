// zm_surface [width height]: maps an X window on the display and prints its
// id, which stands in for the surface id an application hands the player.
// The window stays while standard input is open and goes when it closes.
// A line "pixel X Y" on standard input is answered with that pixel of the
// window as RRGGBB in hex (y from the top), so a test can see what was drawn.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

unsigned long pixel_of(Display *display, Window window, int x, int y) {
    XImage *image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0xFFFFFFFFul;
    unsigned long value = XGetPixel(image, 0, 0) & 0xFFFFFFul;
    XDestroyImage(image);
    return value;
}

}  // namespace

int main(int argc, char **argv) {
    int width = argc > 2 ? std::atoi(argv[1]) : 640;
    int height = argc > 2 ? std::atoi(argv[2]) : 360;
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "zm_surface: bad size\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "zm_surface: no X display (DISPLAY unset?)\n");
        return 1;
    }
    int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0,
                                        BlackPixel(display, screen), BlackPixel(display, screen));
    // Windows of several players share one screen: each keeps its own
    // contents off-screen, so a read-back never sees a neighbour's.
    XCompositeRedirectWindow(display, window, CompositeRedirectManual);
    XMapWindow(display, window);
    XSync(display, False);
    std::printf("%lu\n", static_cast<unsigned long>(window));
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        int x = 0, y = 0;
        if (std::sscanf(line.c_str(), "pixel %d %d", &x, &y) != 2)
            continue;
        std::printf("%06lx\n", pixel_of(display, window, x, y));
        std::fflush(stdout);
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
