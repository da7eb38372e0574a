// zarvo: a jockey game. No options: everything is chosen on screen.
#include <csignal>
#include <cstdlib>
#include <memory>

#include "app/event_loop.hpp"
#include "app/game.hpp"
#include "app/shutdown.hpp"
#include "app/standard_files.hpp"
#include "platform/sdl/sdl_platform.hpp"

namespace {

// The game a library's exit() would end: Xlib ends the process when the display goes away,
// past our shutdown, and the progress must be saved on the way out all the same.
zarvo::Game* runningGame = nullptr;

void SaveOnExit() {
    if (runningGame != nullptr && !runningGame->unloaded) zarvo::SaveProgress(*runningGame);
}

}  // namespace

int main() {
    zarvo::OpenClosedStandardFiles();
    // A message to a terminal or pipe that has gone must not end the game.
    std::signal(SIGPIPE, SIG_IGN);
    auto platform = zarvo::platform::CreateSdlPlatform();
    if (!platform) return 1;
    auto game = std::make_unique<zarvo::Game>(*platform);
    int exitCode = 0;
    try {
        if (!zarvo::StartUp(*game, exitCode)) return exitCode;
    } catch (const zarvo::MainWindowUnloaded&) {
        return 0;  // Alt+F4 while the title was still being built
    }
    runningGame = game.get();
    std::atexit(SaveOnExit);
    zarvo::RunEventLoop(*game);
    runningGame = nullptr;
    return 0;
}
