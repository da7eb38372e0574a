#include "platform/sdl/x11_desktop.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zarvo::platform {
namespace {

// The window named by `property` on `owner`, or 0.
::Window WindowProperty(Display* display, ::Window owner, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    ::Window found = 0;
    if (XGetWindowProperty(display, owner, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && type == XA_WINDOW && format == 32 && count == 1) {
        found = *reinterpret_cast<::Window*>(data);
    }
    if (data != nullptr) XFree(data);
    return found;
}

int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

bool WindowManagerRunning(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    // A window manager names a check window on the root, and the window names itself; a name
    // left behind by one that has gone points at a window that no longer exists.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const ::Window named = WindowProperty(display, DefaultRootWindow(display), check);
    if (named == 0) return false;
    XSync(display, False);
    auto* previous = XSetErrorHandler(IgnoreError);
    const bool alive = WindowProperty(display, named, check) == named;
    XSync(display, False);
    XSetErrorHandler(previous);
    return alive;
}

namespace {

bool X11Window(SDL_Window* window, Display*& display, ::Window& xWindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    xWindow = info.info.x11.window;
    return true;
}

}  // namespace

bool SetPointerMotionEvents(SDL_Window* window, bool wanted) {
    Display* display = nullptr;
    ::Window xWindow = 0;
    if (!X11Window(window, display, xWindow)) return false;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, xWindow, &attributes) == 0) return false;
    constexpr long kMotion = PointerMotionMask | ButtonMotionMask;
    const long mask = wanted ? attributes.your_event_mask | kMotion : attributes.your_event_mask & ~kMotion;
    XSelectInput(display, xWindow, mask);
    // The grab that holds the pointer in the window reports by its own mask: buttons only.
    if (!wanted) {
        XChangeActivePointerGrab(display,
                                 ButtonPressMask | ButtonReleaseMask | EnterWindowMask | LeaveWindowMask,
                                 None, CurrentTime);
    }
    XFlush(display);
    return true;
}

bool PointerInWindow(SDL_Window* window, int& x, int& y) {
    Display* display = nullptr;
    ::Window xWindow = 0;
    if (!X11Window(window, display, xWindow)) return false;
    ::Window root = 0;
    ::Window child = 0;
    int rootX = 0;
    int rootY = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(display, xWindow, &root, &child, &rootX, &rootY, &x, &y, &buttons)) return false;
    return true;
}

}  // namespace zarvo::platform
