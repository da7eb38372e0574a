#include "core/event_loop.hpp"

#include <algorithm>

#include "core/game.hpp"
#include "core/switchboard.hpp"
#include "core/window_focus.hpp"
#include "present/music.hpp"

namespace zarvo {
namespace {

// Idle waits are capped so that a clock change or a lost event never stalls the loop for long.
constexpr std::uint32_t kLongestWaitMs = 500;

std::uint32_t MsUntilWork(Game& game, std::uint32_t maxWaitMs) {
    // A held screen has nothing due until the focus comes back, and that is an event.
    if (game.held) return maxWaitMs;
    const std::uint32_t now = game.Now();
    std::uint32_t wait = maxWaitMs;
    const std::uint32_t due = TickPeriodMs(game);
    if (due != 0) {
        const std::uint32_t elapsed = now - game.state.LastTick;
        wait = std::min(wait, elapsed >= due ? 0u : due - elapsed);
    }
    if (game.music.statusIntervalMs != 0) {
        const std::uint32_t elapsed = now - game.music.lastStatusMs;
        wait = std::min(wait,
                        elapsed >= game.music.statusIntervalMs ? 0u : game.music.statusIntervalMs - elapsed);
    }
    return wait;
}

}  // namespace

void RunDueWork(Game& game) {
    UpdateHold(game);
    if (game.held) {
        if (game.window.Dirty()) game.window.Refresh();
        return;
    }
    TimerTick(game);
    const std::uint32_t now = game.Now();
    if (game.music.StatusDue(now)) {
        game.music.lastStatusMs = now;
        present::MusicStatusCheck(game.music);
    }
    if (game.window.Dirty()) game.window.RefreshChanged();
}

void RunOnce(Game& game, std::uint32_t maxWaitMs) {
    RunDueWork(game);
    // Never wait 0 ms in a row: a tick that declined to run must not make the loop spin.
    const std::uint32_t wait = std::max<std::uint32_t>(1, MsUntilWork(game, maxWaitMs));
    platform::InputEvent event;
    if (game.platform.WaitEvent(event, std::min(wait, maxWaitMs))) HandleEvent(game, event);
}

void RunEventLoop(Game& game) {
    try {
        for (;;) RunOnce(game, kLongestWaitMs);
    } catch (const MainWindowUnloaded&) {
    }
}

void ProcessEventsFor(Game& game, std::uint32_t ms) {
    const std::uint32_t start = game.Now();
    for (;;) {
        const std::uint32_t elapsed = game.Now() - start;
        if (elapsed >= ms) return;
        RunOnce(game, ms - elapsed);
    }
}

void ProcessPendingEvents(Game& game) {
    if (game.window.Dirty()) game.window.RefreshChanged();
    platform::InputEvent event;
    while (game.platform.WaitEvent(event, 0)) HandleEvent(game, event);
}

void RunModal(Game& game, const std::function<bool()>& done) {
    while (!done()) RunOnce(game, kLongestWaitMs);
}

}  // namespace zarvo
