// The window's event loop. It never wakes on a fixed beat: it sleeps until the active screen's
// next tick is due, the music's next status check, or an input event.
#pragma once

#include <cstdint>

namespace zarvo {

struct Game;

// The work that is due now: the active screen's tick (it checks its own period), the music's
// status check, and a repaint of a marked window.
void RunDueWork(Game& game);

// One turn: a due tick, a due status check, a repaint of a marked window, then one wait of at
// most `maxWaitMs` for an event, which is handled.
void RunOnce(Game& game, std::uint32_t maxWaitMs);

// Runs until the main window is unloaded.
void RunEventLoop(Game& game);

// A screen's build waits for the loop (the events that came meanwhile, a pause, the first-run
// window).
bool Building(const Game& game);

// For those that drive the game without the endless loop (tools, tests, the benchmark): runs
// the loop until the build in progress is done (a first-run window answered) or the window
// unloaded.
void FinishBuilding(Game& game);

}  // namespace zarvo
