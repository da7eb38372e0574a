// The main window object: it owns the one GameState, the window with its controls, the music
// channel and the random generator, and it runs the event loop.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "core/command_line.hpp"
#include "core/game_state.hpp"
#include "core/live_mouse.hpp"
#include "core/owned_state.hpp"
#include "core/screen_table.hpp"
#include "core/settings.hpp"
#include "core/texts.hpp"
#include "data/game_tables.hpp"
#include "model/random.hpp"
#include "platform/platform.hpp"
#include "present/music.hpp"
#include "present/window.hpp"

namespace zarvo {

namespace race {
struct ReplayKeeper;
}

// The part of a screen's build that waits for the loop: the rest runs once the events waiting
// now are handled (input that came while building is dropped), once a pause is over, or once
// the first-run window is closed.
struct BuildStage {
    enum class Until : std::uint8_t { Nothing, EventsHandled, PauseOver, IntroClosed };
    Until until = Until::Nothing;
    void (*next)(Game&) = nullptr;
    std::uint32_t fromMs = 0;  // the pause: from this time on the game's clock, for pauseMs
    std::uint32_t pauseMs = 0;
    std::uint32_t serial = 0;  // tells a stage from the one a new screen set in its place
};

struct Game {
    explicit Game(platform::Platform& p) : platform(p), window(p), music{p.Music(), p.Waves()} {}

    platform::Platform& platform;
    GameState state;
    OwnedState owned;  // each subsystem's own state, by its type
    present::Window window;
    present::MusicChannel music;
    Random random;
    data::GameTables tables;  // the calendar, horses and riders played with
    // The last race, recorded for R and A on the result screen; made by the race when needed.
    std::shared_ptr<race::ReplayKeeper> replay;
    std::string saveFolder;        // where Zarvo_01.Dat lives; empty when nothing is writable
    std::string oldSaveFolder;     // the program folder, read too when the save lives elsewhere
    bool saveWarned = false;       // "cannot save" is said once
    bool saveBlocked = false;      // the save file there cannot be read: never overwrite it
    CommandLine commandLine;       // the options the game was started with
    std::string settingsPath;      // zarvo.conf; empty: the settings are not kept (the tests)
    Settings storedSettings;       // what the file says
    Settings settings;             // what this run uses: the file's, the options over it
    bool settingsWarned = false;   // "cannot keep the settings" is said once
    bool settingsBlocked = false;  // the file could not be read whole: it is never replaced
    Texts texts;                   // the language of the texts, and its catalogue
    bool unloaded = false;         // shutdown has run: the loop returns, nothing more is built
    // The screen asked for, built by the loop once the handler or tick that asked has returned,
    // and the rest of a build in progress.
    void (*requestedBuild)(Game&) = nullptr;
    BuildStage buildStage;
    LiveMouse liveMouse;
    RideInput* rideInput = nullptr;  // who rides the race instead of the live mouse

    const ScreenTable* screens = nullptr;  // filled in by the app at start-up

    RideInput& Rider() { return rideInput != nullptr ? *rideInput : liveMouse; }

    // While another window has the focus, or the player has paused, the race, its replay, the
    // tutorial and the epilogue are held: their clock stands still, so that they go on from the
    // same tick as if no time had passed.
    bool focused = true;
    bool paused = false;  // P or Pause; ends with the screen it was pressed on
    bool cursorHiddenBeforePause = false;
    bool held = false;
    bool heldMusic = false;      // the music was playing when the hold began
    std::uint32_t heldAtMs = 0;  // the game's clock when the hold began
    std::uint32_t awayMs = 0;    // all the time spent held, taken off the platform's clock

    std::uint32_t Now() { return held ? heldAtMs : platform.TickCount() - awayMs; }
};

}  // namespace zarvo
