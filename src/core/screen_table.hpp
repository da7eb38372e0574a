// What the event loop knows of each screen, by ScreenMode: its builder, its timer tick with the
// period it is due at, and its menu-button handler. The app fills the table in at start-up;
// the loop and the keys reach the screens through it alone, and the loop alone decides when a
// tick is due.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zarvo {

struct Game;

// The active screen. Building while a builder runs: no tick, no button.
enum class ScreenMode : std::uint8_t {
    Building,
    Title,
    ScenarioSelect,
    HorseSelect,
    RaceCard,
    Race,
    Result,
    CareerEnd,
    Tutorial,
    Epilogue,
    Replay,     // the last race again, from the result screen
    Analysis,   // the last ride analysed, from the result screen
    Shelf,      // the kept rides, from the title
    ReplayEnd,  // a replay from the command line has ended: its analysis or the title
    Count,      // not a mode: how many there are
};
inline constexpr std::size_t kScreenModes = static_cast<std::size_t>(ScreenMode::Count);

struct ScreenEntry {
    ScreenMode mode = ScreenMode::Building;  // the row's own mode, checked against its place
    void (*build)(Game&) = nullptr;
    void (*tick)(Game&) = nullptr;
    std::uint32_t periodMs = 0;  // the tick runs once this much has passed since LastTick
    void (*button)(Game&, int index) = nullptr;
    // A released key the screen takes before the shared keys (true: taken), and a mouse release
    // over the window, not over a menu button.
    bool (*key)(Game&, int key) = nullptr;
    void (*release)(Game&, int button) = nullptr;
    // The player's pause began or ended on this screen (P, Pause).
    void (*paused)(Game&) = nullptr;
};

struct ScreenTable {
    std::array<ScreenEntry, kScreenModes> entries{};
    void (*shutdown)(Game&) = nullptr;  // the window's unload

    const ScreenEntry& operator[](ScreenMode mode) const { return entries[static_cast<std::size_t>(mode)]; }
};

}  // namespace zarvo
