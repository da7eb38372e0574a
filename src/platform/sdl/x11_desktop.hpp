// What SDL does not tell about an X desktop.
#pragma once

struct SDL_Window;

namespace zarvo::platform {

// True when a window manager runs on the window's display, or when the display is not X (a
// Wayland compositor always manages its windows). Without one nobody acts on a full-screen
// request: SDL then believes the window covers the screen while it keeps its old size.
bool WindowManagerRunning(SDL_Window* window);

}  // namespace zarvo::platform
