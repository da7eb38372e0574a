#include "platform/sdl/x11_desktop.hpp"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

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

Display* XDisplayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

}  // namespace

bool WindowManagerRunning(SDL_Window* window) {
    Display* display = XDisplayOf(window);
    if (display == nullptr) return true;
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

struct X11DesktopWatch::State {
    Display* display = nullptr;
    ::Window root = 0;
    int randrEvents = -1;  // RandR's first event number; -1 without RandR
};

X11DesktopWatch::X11DesktopWatch(std::unique_ptr<State> state) : state_(std::move(state)) {}
X11DesktopWatch::~X11DesktopWatch() = default;

std::unique_ptr<X11DesktopWatch> X11DesktopWatch::Start(SDL_Window* window) {
    Display* display = XDisplayOf(window);
    if (display == nullptr) return nullptr;
    auto state = std::make_unique<State>();
    state->display = display;
    state->root = DefaultRootWindow(display);
    // The root's size changes with the screen's. A client has one event mask per window: SDL's
    // own selection on the root is kept.
    XWindowAttributes root{};
    XGetWindowAttributes(display, state->root, &root);
    XSelectInput(display, state->root, root.your_event_mask | StructureNotifyMask);
    int errors = 0;
    if (XRRQueryExtension(display, &state->randrEvents, &errors)) {
        // SDL asks for output changes itself; this mask replaces its one.
        XRRSelectInput(display, state->root,
                       RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    } else {
        state->randrEvents = -1;
    }
    XFlush(display);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return std::unique_ptr<X11DesktopWatch>(new X11DesktopWatch(std::move(state)));
}

bool X11DesktopWatch::Changed(const SDL_Event& e) {
    if (e.type != SDL_SYSWMEVENT || e.syswm.msg == nullptr || e.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return false;
    }
    XEvent& x = e.syswm.msg->msg.x11.event;
    State& s = *state_;
    if (x.type == ConfigureNotify && x.xconfigure.window == s.root) {
        XRRUpdateConfiguration(&x);  // Xlib's idea of the screen's size
        return true;
    }
    if (s.randrEvents < 0) return false;
    if (x.type == s.randrEvents + RRScreenChangeNotify) {
        XRRUpdateConfiguration(&x);
        return true;
    }
    return x.type == s.randrEvents + RRNotify;
}

SDL_Rect X11DesktopWatch::MonitorBounds(SDL_Window* window) {
    State& s = *state_;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    // The whole screen, unless RandR names the monitors.
    ::Window root = 0;
    int rx = 0;
    int ry = 0;
    unsigned rw = 0;
    unsigned rh = 0;
    unsigned border = 0;
    unsigned depth = 0;
    XGetGeometry(s.display, s.root, &root, &rx, &ry, &rw, &rh, &border, &depth);
    SDL_Rect best{0, 0, static_cast<int>(rw), static_cast<int>(rh)};
    if (s.randrEvents < 0) return best;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(s.display, s.root, True, &count);
    long bestShare = -1;
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = monitors[i];
        const long across = std::max(0, std::min(x + w, m.x + m.width) - std::max(x, m.x));
        const long down = std::max(0, std::min(y + h, m.y + m.height) - std::max(y, m.y));
        if (across * down > bestShare) {
            bestShare = across * down;
            best = {m.x, m.y, m.width, m.height};
        }
    }
    if (monitors != nullptr) XRRFreeMonitors(monitors);
    return best;
}

}  // namespace zarvo::platform
