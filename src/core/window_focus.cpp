#include "core/window_focus.hpp"

#include "core/game.hpp"
#include "core/game_settings.hpp"

namespace zarvo {
namespace {

// The screens that run on their own clock: the race and its replay, the tutorial and the epilogue.
bool RunsOnItsOwn(ScreenMode mode) {
    return mode == ScreenMode::Race || mode == ScreenMode::Replay || mode == ScreenMode::Tutorial ||
           mode == ScreenMode::Epilogue;
}

}  // namespace

void UpdateHold(Game& game) {
    const bool hold = !game.focused && RunsOnItsOwn(game.state.ScreenMode);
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

void ToggleFullscreen(Game& game) {
    const bool fullscreen = !game.platform.Fullscreen();
    game.platform.SetFullscreen(fullscreen);
    // Kept for the next start too.
    ChangeSettings(game, [fullscreen](Settings& s) {
        s.display = fullscreen ? DisplayChoice::Fullscreen : DisplayChoice::Window;
    });
}

}  // namespace zarvo
