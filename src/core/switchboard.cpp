/*
 * Turns input events and timer ticks into calls on the handlers of whichever screen ScreenMode
 * selects, and carries out the change from one screen to the next. A handler only leaves a builder
 * in requestedBuild; ApplyScreenRequests runs it afterwards, so the handler finishes before its
 * screen is replaced. A builder works between BeginScreen and EndScreen, and may go on in parts
 * through buildStage, which holds one pending step at a time. Once the window is unloaded,
 * requests are dropped and nothing more is built.
 */
#include "core/switchboard.hpp"

#include "core/game.hpp"
#include "core/game_settings.hpp"
#include "core/keyboard_menu.hpp"
#include "core/window_focus.hpp"
#include "present/music.hpp"
#include "present/primitives.hpp"

namespace zarvo {

const ScreenEntry& ActiveScreen(const Game& game) {
    // The shared empty entry lets callers test a handler for null without first asking whether
    // there is a table.
    static const ScreenEntry none;
    if (game.screens == nullptr) return none;
    return (*game.screens)[game.state.ScreenMode];
}

std::uint32_t TickPeriodMs(const Game& game) {
    const ScreenEntry& screen = ActiveScreen(game);
    return screen.tick != nullptr ? screen.periodMs : 0;
}

void TimerTick(Game& game) {
    const ScreenEntry& screen = ActiveScreen(game);
    if (screen.tick == nullptr) return;
    const std::uint32_t now = game.Now();
    if (now - game.state.LastTick < screen.periodMs) return;
    // Set to now, not to LastTick plus the period, so missed ticks are not made up: with a period
    // of 50 and LastTick 0, a call at 130 ticks once and the next tick is due at 180.
    game.state.LastTick = now;
    screen.tick(game);
    ApplyScreenRequests(game);
}

void ButtonClick(Game& game, int index) {
    // Building, the race and the tutorial have none: the click is dropped.
    const ScreenEntry& screen = ActiveScreen(game);
    if (screen.button != nullptr) screen.button(game, index);
}

void BeginScreen(Game& game) {
    game.state.ScreenMode = ScreenMode::Building;
    game.window.Clear();
    present::HideButtons(game.window);
}

void EndScreen(Game& game, ScreenMode mode) {
    game.state.ScreenMode = mode;
    game.state.LastTick = game.Now();
    FocusFirstButton(game);
}

void RequestScreen(Game& game, ScreenMode mode) {
    // The table must be set by now: unlike ActiveScreen, this reads it without a null test.
    RequestBuild(game, (*game.screens)[mode].build);
}

void RequestBuild(Game& game, void (*build)(Game&)) {
    game.requestedBuild = build;
}

void ApplyScreenRequests(Game& game) {
    while (game.requestedBuild != nullptr && !game.unloaded) {
        void (*build)(Game&) = game.requestedBuild;
        // Cleared before the builder runs, so that a request the builder makes itself survives and
        // the loop goes round again.
        game.requestedBuild = nullptr;
        // The serial outlives the reset and goes up, so the new stage cannot be taken for the
        // dropped one: from 7 it becomes 8, and a Continue during the build makes it 9.
        const std::uint32_t serial = game.buildStage.serial;
        game.buildStage = BuildStage{};
        game.buildStage.serial = serial + 1;
        build(game);
    }
    // Matters when the window was unloaded: the loop then stops with a request possibly still
    // waiting.
    game.requestedBuild = nullptr;
}

namespace {

// Only records the step; `next` is not called here. There is one slot, so a second call before the
// first step has run replaces it. The raised serial tells the two apart.
void Continue(Game& game, BuildStage::Until until, std::uint32_t ms, void (*next)(Game&)) {
    BuildStage& stage = game.buildStage;
    stage.until = until;
    stage.next = next;
    stage.fromMs = game.Now();
    stage.pauseMs = ms;
    ++stage.serial;
}

}  // namespace

void ContinueAfterEvents(Game& game, void (*next)(Game&)) {
    Continue(game, BuildStage::Until::EventsHandled, 0, next);
}

void ContinueAfterPause(Game& game, std::uint32_t ms, void (*next)(Game&)) {
    Continue(game, BuildStage::Until::PauseOver, ms, next);
}

void ContinueWhenIntroClosed(Game& game, void (*next)(Game&)) {
    Continue(game, BuildStage::Until::IntroClosed, 0, next);
}

void KeyRelease(Game& game, int key, int shift) {
    // The modifiers must be Alt alone, while the mute key below only rules out Ctrl and Alt and
    // ignores other bits.
    if (key == platform::kKeyF4 && shift == platform::kAltBit) {
        UnloadMainWindow(game);
        return;
    }
    if (key == platform::kKeyM && (shift & (platform::kCtrlBit | platform::kAltBit)) == 0) {
        ToggleMute(game);
        return;
    }
    if (PauseKey(game, key, shift)) {
        // PauseKey has already switched the pause and updated the hold, so the screen's handler
        // sees the new state.
        if (const ScreenEntry& screen = ActiveScreen(game); screen.paused != nullptr) screen.paused(game);
        return;
    }
    const ScreenEntry& screen = ActiveScreen(game);
    // A screen's handler comes before the menu keys and Escape; by returning false it lets the key
    // fall through to them.
    if (screen.key != nullptr && screen.key(game, key)) return;
    if (MenuKey(game, key, shift)) return;
    if (key == platform::kKeyEscape) {
        // The title has nowhere further back to go, and during Building a request would displace
        // the screen being built.
        if (game.state.ScreenMode == ScreenMode::Building || game.state.ScreenMode == ScreenMode::Title)
            return;
        present::PlayEffect(game.music, present::kChimeEffect);
        // The pointer and the map are put right at once; the title itself is built only after this
        // handler has returned.
        game.window.SetCursorHidden(false);
        game.window.picMAP.SetPersistent(false);
        game.window.mapBox.visible = false;
        RequestScreen(game, ScreenMode::Title);
    }
}

void MouseRelease(Game& game, int button) {
    const ScreenEntry& screen = ActiveScreen(game);
    // A screen's own handler takes the release whatever the button, and even while the game is
    // held; the rule below covers only the race without one.
    if (screen.release != nullptr) {
        screen.release(game, button);
        return;
    }
    // A held race takes no whip: a click while paused is not kept for later.
    if (game.state.ScreenMode != ScreenMode::Race || game.held) return;
    game.Rider().ButtonReleased(button);
}

namespace {

// Which control is under (x, y): a visible menu button, or the first-run window's OK.
int ButtonAt(const present::Window& window, int x, int y) {
    // Searched from the highest index down, so where two visible buttons overlap the higher one
    // gets the click.
    for (int i = present::kButtonCount - 1; i >= 0; --i) {
        const auto& b = window.buttons[static_cast<std::size_t>(i)];
        if (b.visible && b.Contains(x, y)) return i;
    }
    return -1;
}

}  // namespace

void HandleEvent(Game& game, const platform::InputEvent& event) {
    present::Window& window = game.window;
    using platform::EventType;
    switch (event.type) {
        case EventType::MouseMove:
            break;
        case EventType::MouseDown: {
            if (event.button != platform::kLeftButton) break;
            if (window.intro.visible) {
                // The first-run window is modal: only its OK button takes the press.
                present::Button& ok = window.intro.ok;
                // The button's place is relative to the first-run window, and its far edges are
                // outside: with the window at 100 and the button at 20, 60 wide, x from 120 to 179
                // hits.
                ok.pressed = event.x - window.intro.left >= ok.left && event.y - window.intro.top >= ok.top &&
                             event.x - window.intro.left < ok.left + ok.width &&
                             event.y - window.intro.top < ok.top + ok.height;
                window.MarkDirty();
                break;
            }
            const int index = ButtonAt(window, event.x, event.y);
            if (index >= 0) {
                // A press only marks the button; the click comes with the release, if that is on
                // the same button.
                window.buttons[static_cast<std::size_t>(index)].pressed = true;
                window.MarkDirty();
            }
            break;
        }
        case EventType::MouseUp: {
            if (window.intro.visible) {
                present::Button& ok = window.intro.ok;
                const bool inside = event.x - window.intro.left >= ok.left &&
                                    event.y - window.intro.top >= ok.top &&
                                    event.x - window.intro.left < ok.left + ok.width &&
                                    event.y - window.intro.top < ok.top + ok.height;
                if (ok.pressed && inside && event.button == platform::kLeftButton)
                    window.intro.visible = false;
                // Any button's release ends the press, so letting go of the right button cancels a
                // left press on OK.
                ok.pressed = false;
                window.MarkDirty();
                break;
            }
            int clicked = -1;
            if (event.button == platform::kLeftButton) {
                const int index = ButtonAt(window, event.x, event.y);
                for (int i = 0; i < present::kButtonCount; ++i) {
                    auto& b = window.buttons[static_cast<std::size_t>(i)];
                    // A click needs press and release on the same button. Each pressed mark is
                    // cleared wherever the release falls, so a press dragged off its button is no
                    // click, though on the bare window it still reaches MouseRelease.
                    if (b.pressed && i == index) clicked = i;
                    if (b.pressed) window.MarkDirty();
                    b.pressed = false;
                }
            }
            if (clicked >= 0) {
                ButtonClick(game, clicked);
            } else if (ButtonAt(window, event.x, event.y) < 0) {
                // A release on the window itself, not on a button.
                MouseRelease(game, event.button);
            }
            break;
        }
        case EventType::KeyDown:
            if (event.key == platform::kKeyF11 ||
                (event.key == platform::kKeyReturn && event.shift == platform::kAltBit)) {
                ToggleFullscreen(game);
            }
            break;
        case EventType::KeyUp:
            KeyRelease(game, event.key, event.shift);
            break;
        case EventType::CloseRequest:
            UnloadMainWindow(game);
            break;
        case EventType::FocusLost:
        case EventType::FocusGained:
            // Set before UpdateHold, which decides from it whether the screen is held.
            game.focused = event.type == EventType::FocusGained;
            UpdateHold(game);
            break;
    }
    // Runs after every kind of event, so the handlers above need not call it themselves.
    ApplyScreenRequests(game);
}

void UnloadMainWindow(Game& game) {
    // The unloaded flag keeps shutdown from running again on a second close request. The request
    // and the stage are cleared after shutdown, so that anything it asked for goes too.
    if (!game.unloaded && game.screens != nullptr) game.screens->shutdown(game);
    game.unloaded = true;
    game.requestedBuild = nullptr;
    game.buildStage = BuildStage{};
}

}  // namespace zarvo
