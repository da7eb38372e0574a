/*
 * Routes input and timer ticks to the current screen by switching on state.ScreenMode. HandleEvent
 * turns platform events into ButtonClick, MouseRelease or KeyRelease. A press merely marks a
 * button as pressed; the action follows at the release, so a press can still be cancelled.
 * UnloadMainWindow leaves by throwing, so nothing after a call to it runs.
 */
#include "app/switchboard.hpp"

#include "app/game.hpp"
#include "app/screens.hpp"
#include "app/shutdown.hpp"
#include "present/music.hpp"

namespace zarvo {

// Modes that get 0 here are the ones TimerTick ignores, so a mode given a tick needs a case in
// both switches.
std::uint32_t TickPeriodMs(int screenMode) {
    // The title and the two animations wait for more than their period, the race, the
    // tutorial and the epilogue for their period itself.
    switch (screenMode) {
        case 1: return 101;  // title pulse
        case 3: return 81;   // horse-selection animation
        case 4: return 81;   // race-card animation
        case 5: return 100;  // race
        case 8: return 100;  // tutorial
        case 9: return 100;  // epilogue
        case race::kReplayMode: return race::kFastReplayTickMs;  // the replay checks 1x or 4x itself
        default: return 0;
    }
}

void TimerTick(Game& game) {
    switch (game.state.ScreenMode) {
        case 1: TitleTick(game); break;
        case 3: HorseSelectTick(game); break;
        case 4: RaceCardTick(game); break;
        case 5: RaceTick(game); break;
        case 8: TutorialTick(game); break;
        case 9: EpilogueTick(game); break;
        case race::kReplayMode: race::ReplayTick(game); break;
        default: break;
    }
}

// The index is the button's place in window.buttons, and its meaning depends on the mode. The
// replay and analysis modes fall to the default as well.
void ButtonClick(Game& game, int index) {
    switch (game.state.ScreenMode) {
        case 1: TitleButton(game, index); break;
        case 2: ScenarioButton(game, index); break;
        case 3: HorseButton(game, index); break;
        case 4: RaceCardButton(game, index); break;
        case 6: ResultButton(game, index); break;
        case 7: CareerEndButton(game, index); break;
        case 9: EpilogueButton(game, index); break;
        default: break;  // 0 building, 5 race, 8 tutorial: dropped
    }
}

void KeyRelease(Game& game, int key, int shift) {
    const int mode = game.state.ScreenMode;
    if (mode == race::kReplayMode || mode == race::kAnalysisMode) {
        // Esc here goes back to the result screen, not to the title.
        if (key == platform::kKeyF4 && shift == platform::kAltBit) UnloadMainWindow(game);
        // Alt+F4 does not get this far, because UnloadMainWindow throws.
        race::ReplayKey(game, key);
        return;
    }
    if (mode == 6 && key == 'R') {
        race::StartReplay(game);
        return;
    }
    if (mode == 6 && key == 'A') {
        race::ShowRideAnalysis(game);
        return;
    }
    if (key == platform::kKeyEscape) {
        // Modes 0 and 1, building and title, ignore Esc.
        if (game.state.ScreenMode < 2) return;
        present::PlayEffect(game.state, game.music, "Data/Snd_99.dat", false, true);
        // Whichever screen is being left, the cursor, picMAP and mapBox are reset before the title
        // is built.
        game.window.SetCursorHidden(false);
        game.window.picMAP.SetPersistent(false);
        game.window.mapBox.visible = false;
        ShowTitle(game);
        return;
    }
    // The shift value is compared whole, not masked, so another bit set beside kAltBit stops the
    // match.
    if (key == platform::kKeyF4 && shift == platform::kAltBit) UnloadMainWindow(game);
}

// Any mouse button ends a replay or leaves the analysis. In the race the release goes to Rider(),
// which is rideInput when set and the live mouse otherwise.
void MouseRelease(Game& game, int button) {
    if (game.state.ScreenMode == race::kReplayMode) {
        race::EndReplay(game);
        return;
    }
    if (game.state.ScreenMode == race::kAnalysisMode) {
        race::BackToResult(game);
        return;
    }
    if (game.state.ScreenMode != 5) return;
    game.Rider().ButtonReleased(button);
}

namespace {

// Which control is under (x, y): a visible menu button, or the first-run window's OK.
int ButtonAt(const present::Window& window, int x, int y) {
    // Counts down, so where visible buttons overlap the highest index wins; -1 means none was hit.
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
                // The OK button's position is relative to the intro window, hence the subtraction.
                // Left and top edges count as inside, right and bottom do not: with intro.left
                // 100, ok.left 20 and width 80, x from 120 to 199 hits and 200 misses.
                ok.pressed = event.x - window.intro.left >= ok.left && event.y - window.intro.top >= ok.top &&
                             event.x - window.intro.left < ok.left + ok.width &&
                             event.y - window.intro.top < ok.top + ok.height;
                window.MarkDirty();
                break;
            }
            const int index = ButtonAt(window, event.x, event.y);
            if (index >= 0) {
                window.buttons[static_cast<std::size_t>(index)].pressed = true;
                window.MarkDirty();
            }
            break;
        }
        case EventType::MouseUp: {
            if (window.intro.visible) {
                present::Button& ok = window.intro.ok;
                const bool inside = event.x - window.intro.left >= ok.left && event.y - window.intro.top >= ok.top &&
                                    event.x - window.intro.left < ok.left + ok.width &&
                                    event.y - window.intro.top < ok.top + ok.height;
                if (ok.pressed && inside && event.button == platform::kLeftButton) window.intro.visible = false;
                // Cleared whichever button was released and wherever, so dragging off OK cancels
                // the press.
                ok.pressed = false;
                window.MarkDirty();
                break;
            }
            int clicked = -1;
            if (event.button == platform::kLeftButton) {
                const int index = ButtonAt(window, event.x, event.y);
                // A click needs press and release on the same button. The loop runs to the end so
                // that no button stays pressed: pressed on 2 and released over 3, button 2 is
                // cleared, clicked stays -1, and MouseRelease is not called either.
                for (int i = 0; i < present::kButtonCount; ++i) {
                    auto& b = window.buttons[static_cast<std::size_t>(i)];
                    if (b.pressed && i == index) clicked = i;
                    if (b.pressed) window.MarkDirty();
                    b.pressed = false;
                }
            }
            // ButtonClick may change the screen; the else keeps the same release from also
            // reaching MouseRelease under the new mode.
            if (clicked >= 0) {
                ButtonClick(game, clicked);
            } else if (ButtonAt(window, event.x, event.y) < 0) {
                // A release on the window itself, not on a button.
                MouseRelease(game, event.button);
            }
            break;
        }
        case EventType::KeyDown:
            break;
        case EventType::KeyUp:
            KeyRelease(game, event.key, event.shift);
            break;
        case EventType::CloseRequest:
            UnloadMainWindow(game);
    }
}

// Shutdown sets unloaded, so a repeated call skips the exit sound and the save but still throws to
// unwind the caller.
void UnloadMainWindow(Game& game) {
    if (!game.unloaded) Shutdown(game);
    throw MainWindowUnloaded{};
}

}  // namespace zarvo
