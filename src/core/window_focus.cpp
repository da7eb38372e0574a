#include "core/window_focus.hpp"

#include <string_view>

#include "core/game.hpp"
#include "core/game_settings.hpp"

namespace zarvo {
namespace {

// Shown at the top of the window while paused.
constexpr std::string_view kPauseMark = "PAUSE";

// The screens that run on their own clock: the race and its replay, the tutorial and the epilogue.
bool RunsOnItsOwn(ScreenMode mode) {
    return mode == ScreenMode::Race || mode == ScreenMode::Replay || mode == ScreenMode::Tutorial ||
           mode == ScreenMode::Epilogue;
}

}  // namespace

void UpdateHold(Game& game) {
    const bool runs = RunsOnItsOwn(game.state.ScreenMode);
    // Leaving the screen ends its pause.
    if (!runs) game.paused = false;
    if (game.paused != game.window.topMark.visible) {
        if (game.paused) {
            game.window.ShowTopMark(kPauseMark);
        } else {
            game.window.HideTopMark();
        }
    }
    const bool hold = (!game.focused || game.paused) && runs;
    if (hold == game.held) return;
    platform::MusicDevice& music = game.music.device;
    if (hold) {
        game.heldAtMs = game.Now();
        game.held = true;
        game.heldMusic = music.Mode() == platform::MusicMode::Playing;
        if (game.heldMusic) music.Stop();
        return;
    }
    // The time away never happened, as far as the game's clock goes.
    game.awayMs = game.platform.TickCount() - game.heldAtMs;
    game.held = false;
    if (game.heldMusic) music.Play();
    game.heldMusic = false;
    if (game.state.ScreenMode == ScreenMode::Race) game.Rider().Resume(game);
}

bool PauseKey(Game& game, int key, int shift) {
    if (key != 'P' && key != platform::kKeyPause) return false;
    if ((shift & (platform::kCtrlBit | platform::kAltBit)) != 0) return false;
    if (!RunsOnItsOwn(game.state.ScreenMode)) return false;
    game.paused = !game.paused;
    // A paused player has the pointer, as one in another window has: the arrow shows and goes
    // where it is moved, and the race takes it back when it goes on.
    present::Window& w = game.window;
    if (game.paused) {
        game.cursorHiddenBeforePause = w.CursorHidden();
        w.SetCursorHidden(false);
    } else {
        w.SetCursorHidden(game.cursorHiddenBeforePause);
    }
    UpdateHold(game);
    return true;
}

void ToggleFullscreen(Game& game) {
    const bool fullscreen = !game.platform.Fullscreen();
    game.platform.SetFullscreen(fullscreen);
    // Kept for the next start too.
    ChangeSettings(game, [fullscreen](Settings& s) {
        s.display = fullscreen ? DisplayChoice::Fullscreen : DisplayChoice::Window;
    });
}

}  // namespace zarvo
