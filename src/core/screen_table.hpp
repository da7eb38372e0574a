// What the event loop knows of each screen, by ScreenMode: its builder, its timer tick with the
// period it is due at, and its menu-button handler. The app fills the table in at start-up;
// the loop and the keys reach the screens through it alone.
#pragma once

#include <array>
#include <cstdint>

namespace zarvo {

struct Game;

inline constexpr int kScreenModes = 10;  // 0 while a screen is being built, then 1..9

struct ScreenEntry {
    void (*build)(Game&) = nullptr;
    void (*tick)(Game&) = nullptr;
    std::uint32_t periodMs = 0;  // the tick runs once this much has passed since LastTick
    void (*button)(Game&, int index) = nullptr;
};

struct ScreenTable {
    std::array<ScreenEntry, kScreenModes> entries{};
    void (*shutdown)(Game&) = nullptr;  // the window's unload
};

}  // namespace zarvo
