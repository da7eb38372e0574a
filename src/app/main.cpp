// zarvo: a jockey game. No options: everything is chosen on screen.
#include <memory>

#include "app/event_loop.hpp"
#include "app/game.hpp"
#include "app/shutdown.hpp"
#include "platform/sdl/sdl_platform.hpp"

int main() {
    auto platform = zarvo::platform::CreateSdlPlatform();
    if (!platform) return 1;
    auto game = std::make_unique<zarvo::Game>(*platform);
    int exitCode = 0;
    try {
        if (!zarvo::StartUp(*game, exitCode)) return exitCode;
    } catch (const zarvo::MainWindowUnloaded&) {
        return 0;  // Alt+F4 while the title was still being built
    }
    zarvo::RunEventLoop(*game);
    return 0;
}
