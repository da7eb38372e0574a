#pragma once

namespace zarvo {

struct Game;
namespace race {
struct ReplayData;
}

// Start-up: false when the process must end at once (another copy runs, no font, or the
// `replay` given cannot be played). `exitCode` tells how. With a replay the game opens on it
// and reaches the title when it ends.
bool StartUp(Game& game, int& exitCode, const race::ReplayData* replay = nullptr);

// The window's unload: exit sound, music off, save file, surfaces, display mode.
void Shutdown(Game& game);

// Fills in the table the event loop reaches the screens by.
void InstallScreens(Game& game);

}  // namespace zarvo
