// The settings as the running game holds them: the file's, with the command-line options over it.
#pragma once

#include <functional>

#include "core/settings.hpp"

namespace zarvo {

struct Game;

// Reads game.settingsPath (when set) into game.storedSettings and lays game.commandLine's
// options over a copy of it: game.settings, what this run uses.
void LoadSettings(Game& game);

// A change the player makes in play (F11, a volume key): it applies to this run and is kept in
// the settings file, where the command-line options of this run are not. Says once on stderr
// when the file cannot be written; the game goes on with the change.
void ChangeSettings(Game& game, const std::function<void(Settings&)>& change);

// Hands the volume, or silence when muted, to the sound. At start-up the command line's
// --volume and --mute are kept in the file as well: a loudness is chosen for good.
void StartSound(Game& game);
// M, on any screen at any moment.
void ToggleMute(Game& game);

}  // namespace zarvo
