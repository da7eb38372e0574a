// The window's event loop. It never wakes on a fixed beat: it sleeps until the active screen's
// next tick is due, the music's next status check, or an input event.
#pragma once

#include <cstdint>
#include <functional>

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

// Lets the window process events for `ms` milliseconds (the race's "Ready!" pause).
void ProcessEventsFor(Game& game, std::uint32_t ms);

// Lets the window process the events already waiting, then returns.
void ProcessPendingEvents(Game& game);

// Runs the loop until `done` says so (a modal window).
void RunModal(Game& game, const std::function<bool()>& done);

}  // namespace zarvo
