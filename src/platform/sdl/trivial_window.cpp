/*
 * Times a bare SDL window from start to teardown and answers two questions about the display.
 * ShowTrivialWindow starts and quits SDL itself, while the two queries need video already running,
 * so they cannot rely on a session it has ended.
 */
#include "platform/sdl/trivial_window.hpp"

#include <SDL.h>

#include <cstring>

#include "platform/sdl/image_layout.hpp"
#include "platform/sdl/x11_present.hpp"

namespace zarvo::platform {

bool ShowTrivialWindow(const std::function<void()>& shown) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_Window* window =
        SDL_CreateWindow("trivial", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480, 0);
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (renderer != nullptr) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (shown) shown();
        SDL_DestroyRenderer(renderer);
    }
    // A display that refused us leaves SDL on a driver that shows nothing: nothing was shown.
    const char* driver = SDL_GetCurrentVideoDriver();
    // Decided before SDL_Quit, after which SDL no longer reports a current driver.
    const bool real =
        driver != nullptr && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
    return renderer != nullptr && real;
}

}  // namespace zarvo::platform

namespace zarvo::platform {

int DesktopScale() {
    SDL_DisplayMode screen{};
    // Without a readable desktop mode the answer is 0, not a usable factor.
    if (SDL_GetDesktopDisplayMode(0, &screen) != 0) return 0;
    return LargestScale(screen.w, screen.h);
}

bool ServerScalesImage() {
    SDL_Window* probe = SDL_CreateWindow("probe", 0, 0, kImageWidth, kImageHeight, SDL_WINDOW_HIDDEN);
    if (probe == nullptr) return false;
    // The temporary that Open returns dies at the end of this statement, so it lets go of the
    // probe window before that is destroyed.
    const bool scales = X11Present::Open(probe) != nullptr;
    SDL_DestroyWindow(probe);
    return scales;
}

}  // namespace zarvo::platform
