/*
 * Answers two questions about the display with a mode query and a short-lived hidden window.
 */
#include "platform/sdl/display_probe.hpp"

#include <SDL.h>

#include "platform/sdl/image_layout.hpp"
#include "platform/sdl/x11_present.hpp"

namespace zarvo::platform {

int DesktopScale() {
    SDL_DisplayMode screen{};
    // 0 means the mode could not be read; LargestScale itself never gives less than 1.
    if (SDL_GetDesktopDisplayMode(0, &screen) != 0) return 0;
    return LargestScale(screen.w, screen.h);
}

bool ServerScalesImage() {
    SDL_Window* probe = SDL_CreateWindow("probe", 0, 0, kImageWidth, kImageHeight, SDL_WINDOW_HIDDEN);
    if (probe == nullptr) return false;
    const bool scales = X11Present::Open(probe) != nullptr;
    SDL_DestroyWindow(probe);
    return scales;
}

}  // namespace zarvo::platform
