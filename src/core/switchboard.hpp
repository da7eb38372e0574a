// Routes the timer, the menu buttons, key releases and mouse releases to the active screen.
#pragma once

#include <cstdint>

#include "core/screen_table.hpp"
#include "platform/platform.hpp"

namespace zarvo {

struct Game;

// The active screen's entry in the table (an empty one while building or before start-up).
const ScreenEntry& ActiveScreen(const Game& game);

// The timer: runs the active screen's tick once its period has passed since LastTick, and
// sets LastTick.
void TimerTick(Game& game);
// The milliseconds after LastTick from which the active screen's tick has work; 0 when the
// mode has no tick.
std::uint32_t TickPeriodMs(const Game& game);

// A builder's first and last steps. BeginScreen: ScreenMode Building (no tick, no button acts)
// while it draws, the window cleared and every button hidden. EndScreen: its own mode, its
// tick timed from now.
void BeginScreen(Game& game);
void EndScreen(Game& game, ScreenMode mode);

// Builds screen `mode`: how core code leaves for a screen it does not know.
void ShowScreen(Game& game, ScreenMode mode);

void ButtonClick(Game& game, int index);
void KeyRelease(Game& game, int key, int shift);
void MouseRelease(Game& game, int button);

// Feeds one platform event through the window: button presses and clicks, key and mouse
// releases, the close request.
void HandleEvent(Game& game, const platform::InputEvent& event);

// The window's unload: shutdown, then MainWindowUnloaded is thrown.
[[noreturn]] void UnloadMainWindow(Game& game);

}  // namespace zarvo
