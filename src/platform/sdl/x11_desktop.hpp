// What SDL does not tell about an X desktop.
#pragma once

#include <SDL.h>

#include <memory>

namespace zarvo::platform {

// True when a window manager runs on the window's display, or when the display is not X (a
// Wayland compositor always manages its windows). Without one nobody acts on a full-screen
// request: SDL then believes the window covers the screen while it keeps its old size.
bool WindowManagerRunning(SDL_Window* window);

// SDL 2.26 on X neither reports that the screen changed size (xrandr -s, a monitor unplugged)
// nor reads its size again: SDL_GetDisplayBounds keeps the size it had at start-up. This
// watches the root window and RandR through SDL's window-manager events, and asks the server.
class X11DesktopWatch {
  public:
    // Null when the window is not an X window.
    static std::unique_ptr<X11DesktopWatch> Start(SDL_Window* window);
    ~X11DesktopWatch();
    X11DesktopWatch(const X11DesktopWatch&) = delete;
    X11DesktopWatch& operator=(const X11DesktopWatch&) = delete;

    // True when `e` says the screen or its monitors changed.
    bool Changed(const SDL_Event& e);
    // The monitor that holds most of the window, as the server has it now.
    SDL_Rect MonitorBounds(SDL_Window* window);

    struct State;

  private:
    explicit X11DesktopWatch(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace zarvo::platform
