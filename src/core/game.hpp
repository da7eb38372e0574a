// The main window object: it owns the one GameState, the window with its controls, the music
// channel and the random generator, and it runs the event loop.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "core/command_line.hpp"
#include "core/game_state.hpp"
#include "core/random.hpp"
#include "core/settings.hpp"
#include "core/live_mouse.hpp"
#include "core/screen_table.hpp"
#include "platform/platform.hpp"
#include "present/music.hpp"
#include "present/window.hpp"

namespace zarvo {

namespace race {
struct ReplayKeeper;
}

// Thrown by UnloadMainWindow once shutdown has run, so that whatever was interrupted (a
// builder waiting out a pause, a modal window) unwinds to the event loop.
struct MainWindowUnloaded {};

struct Game {
    explicit Game(platform::Platform& p)
        : platform(p), window(p), music{p.Music(), p.Waves()} {}

    platform::Platform& platform;
    GameState state;
    present::Window window;
    present::MusicChannel music;
    Random random;
    // The last race, recorded for R and A on the result screen; made by the race when needed.
    std::shared_ptr<race::ReplayKeeper> replay;
    platform::DisplayMode savedMode;  // the mode to restore at exit; index -1 when none
    std::string saveFolder;           // where Zarvo_01.Dat lives; empty when nothing is writable
    bool saveWarned = false;          // "cannot save" is said once
    CommandLine commandLine;          // the options the game was started with
    std::string settingsPath;         // zarvo.conf; empty: the settings are not kept (the tests)
    Settings storedSettings;          // what the file says
    Settings settings;                // what this run uses: the file's, the options over it
    bool settingsWarned = false;      // "cannot keep the settings" is said once
    bool unloaded = false;
    LiveMouse liveMouse;
    RideInput* rideInput = nullptr;  // who rides the race instead of the live mouse

    const ScreenTable* screens = nullptr;  // filled in by the app at start-up

    RideInput& Rider() { return rideInput != nullptr ? *rideInput : liveMouse; }

    std::uint32_t Now() { return platform.TickCount(); }
};

}  // namespace zarvo
