// zarvo-plain-sdl: the least an SDL game on X11 does before its first frame, and what ours does
// too: SDL's framebuffer without GL, a 640 x 480 window, an audio device playing (silence), then
// one black frame on the screen. zarvo-bench times the game's start-up against this program's,
// both as whole processes. It links SDL alone, so that it loads no more than SDL needs.
//
// When ZARVO_SHOWN_FD names a descriptor, one byte is written to it once the frame is shown;
// closing is then no part of what is timed. Exit status 1 when nothing could be shown on a
// real display.
//
// With --frames it goes on as a plain SDL game does until it is killed: a frame every 100 ms,
// the events that come meanwhile read as they come (zarvo-bench counts its wake-ups and
// allocations in a race's stead, the pointer moving).
#include <SDL.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

void Silence(void*, Uint8* stream, int length) {
    std::memset(stream, 0, static_cast<std::size_t>(length));
}

void TellShown() {
    const char* named = std::getenv("ZARVO_SHOWN_FD");
    if (named == nullptr) return;
    int fd = -1;
    const char* end = named + std::strlen(named);
    if (std::from_chars(named, end, fd).ptr != end || fd <= STDERR_FILENO) return;
    const char byte = '\n';
    [[maybe_unused]] const ssize_t told = write(fd, &byte, 1);  // a starter that has gone hears nothing
    close(fd);
}

// Frames every 100 ms until killed; motion and the rest are read and dropped, as a game with
// nothing to do with them would.
void RunFrames(SDL_Window* window, SDL_Surface* surface) {
    constexpr Uint32 kFrameMs = 100;
    Uint32 due = SDL_GetTicks() + kFrameMs;
    Uint8 shade = 0;
    for (;;) {
        const Uint32 now = SDL_GetTicks();
        if (static_cast<Sint32>(due - now) <= 0) {
            shade = static_cast<Uint8>(shade ^ 0x20);
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, shade, 0, 0));
            SDL_UpdateWindowSurface(window);
            due += kFrameMs;
            continue;
        }
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, static_cast<int>(due - now)) != 0 && e.type == SDL_QUIT) return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool frames = argc > 1 && std::strcmp(argv[1], "--frames") == 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("plain", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480, 0);
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Silence;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device != 0) SDL_PauseAudioDevice(device, 0);
    bool shown = false;
    if (surface != nullptr) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        shown = SDL_UpdateWindowSurface(window) == 0;
    }
    // A display that refused us leaves SDL on a driver that shows nothing: nothing was shown.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool real =
        driver != nullptr && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    if (shown && real) TellShown();
    if (shown && real && frames) RunFrames(window, surface);
    if (device != 0) SDL_CloseAudioDevice(device);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
    return shown && real ? 0 : 1;
}
