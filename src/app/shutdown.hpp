#pragma once

namespace zarvo {

struct Game;

// Start-up: false when the process must end at once (another copy runs, or no font).
// `exitCode` tells how.
bool StartUp(Game& game, int& exitCode);

// The window's unload: exit sound, music off, save file, surfaces, display mode.
void Shutdown(Game& game);

// Writes ScenarioProgress to the save file; says once on stderr when it cannot.
void SaveProgress(Game& game);

// The first-run window, shown modally until its OK is pressed.
void ShowIntroWindow(Game& game);

}  // namespace zarvo
