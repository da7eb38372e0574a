#include "platform/sdl/x11_desktop.hpp"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xrandr.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstddef>
#include <iterator>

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

namespace {

// Whether an X event is one the watch acts on: the root's new size, RandR's news.
bool ConcernsDesktop(const XEvent& x, const X11DesktopWatch::State& s);

}  // namespace

X11DesktopWatch::X11DesktopWatch(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11DesktopWatch::~X11DesktopWatch() {
    SDL_EventFilter filter = nullptr;
    void* self = nullptr;
    if (SDL_GetEventFilter(&filter, &self) == SDL_TRUE && filter == &KeepDesktopEvents && self == this)
        SDL_SetEventFilter(nullptr, nullptr);
}

// With window-manager events on, SDL queues every X event, and each event queued while the
// loop waits makes SDL send itself a message to wake it: an X event too, queued in its turn.
// The loop then wakes thousands of times a second until the timing breaks the chain. Only the
// few the watch wants are queued.
int X11DesktopWatch::KeepDesktopEvents(void* self, SDL_Event* e) {
    if (e->type != SDL_SYSWMEVENT) return 1;
    const auto* watch = static_cast<const X11DesktopWatch*>(self);
    if (e->syswm.msg == nullptr || e->syswm.msg->subsystem != SDL_SYSWM_X11) return 0;
    return ConcernsDesktop(e->syswm.msg->msg.x11.event, *watch->state_) ? 1 : 0;
}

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
    std::unique_ptr<X11DesktopWatch> watch(new X11DesktopWatch(std::move(state)));
    SDL_SetEventFilter(&KeepDesktopEvents, watch.get());
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return watch;
}

namespace {

bool ConcernsDesktop(const XEvent& x, const X11DesktopWatch::State& s) {
    if (x.type == ConfigureNotify && x.xconfigure.window == s.root) return true;
    if (s.randrEvents < 0) return false;
    return x.type == s.randrEvents + RRScreenChangeNotify || x.type == s.randrEvents + RRNotify;
}

}  // namespace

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
    if (!wanted) KeepGrabWithoutMotion(window);
    XFlush(display);
    return true;
}

void KeepGrabWithoutMotion(SDL_Window* window) {
    Display* display = nullptr;
    ::Window xWindow = 0;
    if (!X11Window(window, display, xWindow)) return;
    // The grab that holds the pointer in the window reports by its own mask: buttons only.
    XChangeActivePointerGrab(display, ButtonPressMask | ButtonReleaseMask | EnterWindowMask | LeaveWindowMask,
                             None, CurrentTime);
}

namespace {

// XInput 2's motion events, on the root and on our window: one bit each, for each of the two,
// in what HoldPointerMotion returns.
constexpr int kMotionEvents[] = {XI_Motion, XI_RawMotion};
constexpr int kMotionBits = 2 * static_cast<int>(std::size(kMotionEvents));

// Listens to the events of `bits` again (`wanted`) or no longer; returns those it changed for
// some device.
int SelectMotion(SDL_Window* window, int bits, bool wanted) {
    Display* display = nullptr;
    ::Window xWindow = 0;
    if (bits == 0 || !X11Window(window, display, xWindow)) return 0;
    // SDL has loaded XInput 2's library where the server has the extension; we only borrow it.
    void* xi = dlopen("libXi.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xi == nullptr) return 0;
    using GetSelected = XIEventMask* (*)(Display*, ::Window, int*);
    using Select = int (*)(Display*, ::Window, XIEventMask*, int);
    const auto get = reinterpret_cast<GetSelected>(dlsym(xi, "XIGetSelectedEvents"));
    const auto select = reinterpret_cast<Select>(dlsym(xi, "XISelectEvents"));
    int changed = 0;
    const ::Window windows[] = {DefaultRootWindow(display), xWindow};
    for (std::size_t w = 0; w < std::size(windows) && get != nullptr && select != nullptr; ++w) {
        int count = 0;
        XIEventMask* masks = get(display, windows[w], &count);
        for (int i = 0; masks != nullptr && i < count; ++i) {
            XIEventMask& m = masks[i];
            bool touched = false;
            for (std::size_t k = 0; k < std::size(kMotionEvents); ++k) {
                const int type = kMotionEvents[k];
                const int bit = 1 << (w * std::size(kMotionEvents) + k);
                if ((bits & bit) == 0 || m.mask_len * 8 <= type || (XIMaskIsSet(m.mask, type) != 0) == wanted)
                    continue;
                if (wanted) {
                    XISetMask(m.mask, type);
                } else {
                    XIClearMask(m.mask, type);
                }
                changed |= bit;
                touched = true;
            }
            if (touched) select(display, windows[w], &m, 1);
        }
        if (masks != nullptr) XFree(masks);
    }
    dlclose(xi);
    if (changed != 0) XFlush(display);
    return changed;
}

}  // namespace

int HoldPointerMotion(SDL_Window* window) {
    return SelectMotion(window, (1 << kMotionBits) - 1, false);
}

void ResumePointerMotion(SDL_Window* window, int held) {
    SelectMotion(window, held, true);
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
