// The main window object: it owns the one GameState, the window with its controls, the music
// channel and the random generator, and it runs the event loop.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "app/command_line.hpp"
#include "app/game_state.hpp"
#include "app/random.hpp"
#include "app/settings.hpp"
#include "core/live_mouse.hpp"
#include "platform/platform.hpp"
#include "present/music.hpp"
#include "present/window.hpp"
#include "race/race_replay.hpp"

namespace zarvo {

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
    race::ReplayKeeper replay;  // the last race, recorded for R and A on the result screen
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

    RideInput& Rider() { return rideInput != nullptr ? *rideInput : liveMouse; }

    std::uint32_t Now() { return platform.TickCount(); }
};

}  // namespace zarvo
