#include "core/event_loop.hpp"

#include <algorithm>

#include "core/game.hpp"
#include "core/switchboard.hpp"
#include "core/window_focus.hpp"
#include "present/music.hpp"
#include "present/window.hpp"

namespace zarvo {
namespace {

// Idle waits are capped so that a clock change or a lost event never stalls the loop for long.
constexpr std::uint32_t kLongestWaitMs = 500;

std::uint32_t MsUntilWork(Game& game, std::uint32_t maxWaitMs) {
    // A held screen has nothing due until the focus comes back, and that is an event.
    if (game.held) return maxWaitMs;
    const std::uint32_t now = game.Now();
    std::uint32_t wait = maxWaitMs;
    const BuildStage& stage = game.buildStage;
    if (stage.until == BuildStage::Until::EventsHandled) return 0;
    if (stage.until == BuildStage::Until::PauseOver) {
        const std::uint32_t elapsed = now - stage.fromMs;
        wait = std::min(wait, elapsed >= stage.pauseMs ? 0u : stage.pauseMs - elapsed);
    }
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

// Goes on with the build in progress where what it waits for has come; a new screen asked for
// on the way takes its place.
void RunBuildStage(Game& game) {
    BuildStage& stage = game.buildStage;
    while (stage.until != BuildStage::Until::Nothing && !game.unloaded) {
        const std::uint32_t serial = stage.serial;
        if (stage.until == BuildStage::Until::EventsHandled) {
            // Paint what is drawn so far, then take the input that came meanwhile: with
            // ScreenMode Building it is dropped, and only Alt+F4 acts.
            if (game.window.Dirty()) game.window.RefreshChanged();
            platform::InputEvent event;
            while (!game.unloaded && game.platform.WaitEvent(event, 0)) HandleEvent(game, event);
            if (game.unloaded) return;
            if (stage.serial != serial) continue;
        } else if (stage.until == BuildStage::Until::PauseOver) {
            if (game.Now() - stage.fromMs < stage.pauseMs) return;
        } else if (game.window.intro.visible) {
            return;
        }
        void (*next)(Game&) = stage.next;
        stage.until = BuildStage::Until::Nothing;
        stage.next = nullptr;
        next(game);
        ApplyScreenRequests(game);
    }
}

}  // namespace

void RunDueWork(Game& game) {
    if (game.unloaded) return;
    RunBuildStage(game);
    if (game.unloaded) return;
    UpdateHold(game);
    if (game.held) {
        if (game.window.Dirty()) game.window.Refresh();
        return;
    }
    TimerTick(game);
    RunBuildStage(game);
    if (game.unloaded) return;
    const std::uint32_t now = game.Now();
    if (game.music.StatusDue(now)) {
        game.music.lastStatusMs = now;
        present::MusicStatusCheck(game.music);
    }
    if (game.window.Dirty()) game.window.RefreshChanged();
}

void RunOnce(Game& game, std::uint32_t maxWaitMs) {
    RunDueWork(game);
    if (game.unloaded) return;
    // Never wait 0 ms in a row: a tick that declined to run must not make the loop spin.
    const std::uint32_t wait = std::max<std::uint32_t>(1, MsUntilWork(game, maxWaitMs));
    platform::InputEvent event;
    if (game.platform.WaitEvent(event, std::min(wait, maxWaitMs))) {
        HandleEvent(game, event);
        RunBuildStage(game);
    }
}

void RunEventLoop(Game& game) {
    while (!game.unloaded) RunOnce(game, kLongestWaitMs);
}

bool Building(const Game& game) {
    return game.buildStage.until != BuildStage::Until::Nothing && !game.unloaded;
}

void FinishBuilding(Game& game) {
    while (Building(game)) {
        RunDueWork(game);
        if (!Building(game)) return;
        const std::uint32_t wait = std::max<std::uint32_t>(1, MsUntilWork(game, kLongestWaitMs));
        platform::InputEvent event;
        if (game.platform.WaitEvent(event, wait)) HandleEvent(game, event);
    }
}

}  // namespace zarvo
