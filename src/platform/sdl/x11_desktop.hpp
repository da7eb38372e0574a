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
    static int KeepDesktopEvents(void* self, SDL_Event* e);
    std::unique_ptr<State> state_;
};

// Whether the X server sends the window pointer motion. A captured pointer is read once a tick
// instead (PointerInWindow): each motion event would wake the game and cost SDL and Xlib their
// allocations for a position nobody reads until then. False when the window is not an X
// window; the motion events then stay as they are.
bool SetPointerMotionEvents(SDL_Window* window, bool wanted);

// SDL grabs the pointer again on its own (the focus back, a warp) with motion in the grab's
// mask: the polled pointer's grab is told again, one request without an answer, sent with the
// next frame.
void KeepGrabWithoutMotion(SDL_Window* window);

// SDL listens to the pointer's motion through XInput 2 (motion and raw motion, on the root
// window and on ours) whatever it does with it: each motion wakes the game, which then sends itself a
// message to wake again, two wake-ups and their allocations for nothing while the pointer is
// polled. Held: which of them were listened to and no longer are (0: none, or no XInput 2);
// resumed: those again.
int HoldPointerMotion(SDL_Window* window);
void ResumePointerMotion(SDL_Window* window, int held);

// Where the pointer is, in the window's pixels, asked of the X server: absolute devices and
// XTEST move it as a mouse does. False when it cannot be asked.
bool PointerInWindow(SDL_Window* window, int& x, int& y);

}  // namespace zarvo::platform
