/*
 * Keeps two sets of settings in step: what the file says, and what this run uses with the command
 * line laid over it. LoadSettings fills both and has to run before StartSound, which reads the
 * loudness from them.
 */
#include "core/game_settings.hpp"

#include <cstdio>

#include "core/game.hpp"

namespace zarvo {

void LoadSettings(Game& game) {
    bool keepable = true;
    game.storedSettings = ReadSettings(game.settingsPath, &keepable);
    // A file that could not be read whole has been spoken of and is left alone.
    if (!keepable) game.settingsWarned = game.settingsBlocked = true;
    game.settings = game.storedSettings;
    ApplyOptions(game.commandLine, game.settings);
}

// Runs the change once on each set, so it must bear being called twice. An unchanged stored set is
// not written, and after a failed write later changes try again without a second message.
void ChangeSettings(Game& game, const std::function<void(Settings&)>& change) {
    change(game.settings);
    const Settings before = game.storedSettings;
    change(game.storedSettings);
    if (game.settingsPath.empty() || game.settingsBlocked || game.storedSettings == before) return;
    if (const std::string problem = WriteSettings(game.settingsPath, game.storedSettings); !problem.empty()) {
        if (!game.settingsWarned)
            std::fprintf(stderr, "zarvo: %s; the settings will not be kept\n", problem.c_str());
        game.settingsWarned = true;
    }
}

namespace {

void ApplySoundLevel(Game& game) {
    game.platform.SetSoundLevel(game.settings.muted ? 0 : game.settings.volume);
}

}  // namespace

void StartSound(Game& game) {
    const int volume = game.settings.volume;
    const bool muted = game.settings.muted;
    // Brings the stored loudness level with this run's, so that ToggleMute then flips both from
    // the same value.
    ChangeSettings(game, [&](Settings& s) {
        s.volume = volume;
        s.muted = muted;
    });
    ApplySoundLevel(game);
}

void ToggleMute(Game& game) {
    ChangeSettings(game, [](Settings& s) { s.muted = !s.muted; });
    ApplySoundLevel(game);
}

}  // namespace zarvo
