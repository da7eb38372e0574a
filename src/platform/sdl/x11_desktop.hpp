// What SDL does not tell about an X desktop.
#pragma once

struct SDL_Window;

namespace zarvo::platform {

// True when a window manager runs on the window's display, or when the display is not X (a
// Wayland compositor always manages its windows). Without one nobody acts on a full-screen
// request: SDL then believes the window covers the screen while it keeps its old size.
bool WindowManagerRunning(SDL_Window* window);

// Whether the X server sends the window pointer motion. A captured pointer is read once a tick
// instead (PointerInWindow): each motion event would wake the game and cost SDL and Xlib their
// allocations for a position nobody reads until then. False when the window is not an X
// window; the motion events then stay as they are.
bool SetPointerMotionEvents(SDL_Window* window, bool wanted);

// Where the pointer is, in the window's pixels, asked of the X server: absolute devices and
// XTEST move it as a mouse does. False when it cannot be asked.
bool PointerInWindow(SDL_Window* window, int& x, int& y);

}  // namespace zarvo::platform
