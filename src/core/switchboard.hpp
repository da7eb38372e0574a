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
// sets LastTick; then builds the screen the tick asked for.
void TimerTick(Game& game);
// The milliseconds after LastTick from which the active screen's tick has work; 0 when the
// mode has no tick.
std::uint32_t TickPeriodMs(const Game& game);

// A builder's first and last steps. BeginScreen: ScreenMode Building (no tick, no button acts)
// while it draws, the window cleared and every button hidden. EndScreen: its own mode, its
// tick timed from now.
void BeginScreen(Game& game);
void EndScreen(Game& game, ScreenMode mode);

// Leaves for screen `mode`: its builder runs once the handler or tick that asks has returned.
// A later request in the same handler wins.
void RequestScreen(Game& game, ScreenMode mode);
// The same for a builder that is not a screen's own (the way back to the result screen).
void RequestBuild(Game& game, void (*build)(Game&));
// Builds what was asked for, in turn: a builder may itself ask for the next screen. A new
// screen drops what was left of the previous one's build.
void ApplyScreenRequests(Game& game);

// Ends a builder's first part: the loop runs `next` once the events waiting now are handled.
void ContinueAfterEvents(Game& game, void (*next)(Game&));
// ... once `ms` have passed on the game's clock.
void ContinueAfterPause(Game& game, std::uint32_t ms, void (*next)(Game&));
// ... once the first-run window has been closed.
void ContinueWhenIntroClosed(Game& game, void (*next)(Game&));

void ButtonClick(Game& game, int index);
void KeyRelease(Game& game, int key, int shift);
void MouseRelease(Game& game, int button);

// Feeds one platform event through the window: button presses and clicks, key and mouse
// releases, the close request; then builds the screen the handler asked for.
void HandleEvent(Game& game, const platform::InputEvent& event);

// The window's unload: shutdown runs at once, and `game.unloaded` tells the loop to return.
void UnloadMainWindow(Game& game);

}  // namespace zarvo
