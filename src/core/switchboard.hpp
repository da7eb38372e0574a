// Routes the timer, the menu buttons, key releases and mouse releases to the active screen.
#pragma once

#include <cstdint>

#include "platform/platform.hpp"

namespace zarvo {

struct Game;

struct ScreenEntry;

// The active screen's entry in the table (an empty one while building or before start-up).
const ScreenEntry& ActiveScreen(const Game& game);

// The timer: runs the active screen's tick, which checks its own period.
void TimerTick(Game& game);
// The milliseconds after LastTick from which the active screen's tick has work; 0 when the
// mode has no tick.
std::uint32_t TickPeriodMs(const Game& game);

// Builds screen `mode` (1..9): how one screen leaves for another it does not know.
void ShowScreen(Game& game, int mode);

void ButtonClick(Game& game, int index);
void KeyRelease(Game& game, int key, int shift);
void MouseRelease(Game& game, int button);

// Feeds one platform event through the window: button presses and clicks, key and mouse
// releases, the close request.
void HandleEvent(Game& game, const platform::InputEvent& event);

// The window's unload: shutdown, then MainWindowUnloaded is thrown.
[[noreturn]] void UnloadMainWindow(Game& game);

}  // namespace zarvo
