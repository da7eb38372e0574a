#pragma once

namespace zarvo {

struct Game;

// Start-up: false when the process must end at once (another copy runs, or no font).
// `exitCode` tells how.
bool StartUp(Game& game, int& exitCode);

// The window's unload: exit sound, music off, save file, surfaces, display mode.
void Shutdown(Game& game);

// Fills in the table the event loop reaches the screens by.
void InstallScreens(Game& game);

}  // namespace zarvo
