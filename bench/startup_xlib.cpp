// The floor under every toolkit: a bare Xlib window of Varnosk's size, mapped, cleared on its
// first Expose and synchronised with the server, then "frame" on standard output and exit.

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("startup_xlib: cannot open the display\n", stderr);
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 508, 219, 447, 259, 0,
                            BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, "Varnosk V1.0");
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    const GC gc = XCreateGC(display, window, 0, nullptr);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0) {
            XFillRectangle(display, window, gc, 8, 104, 414, 1);
            XSync(display, False);
            static const char line[] = "frame\n";
            if (::write(STDOUT_FILENO, line, sizeof line - 1) < 0) {
                return 1;
            }
            break;
        }
    }
    XFreeGC(display, gc);
    XCloseDisplay(display);
    return 0;
}
