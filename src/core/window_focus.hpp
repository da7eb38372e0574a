// The window as the desktop sees it: the focus coming and going, full screen and back.
#pragma once

namespace zarvo {

struct Game;

// Holds the running screen while the window is without the focus or paused, and lets it go on
// when the focus is back and the pause over (or the player has left that screen meanwhile).
// Called on every focus change and pause, and before each round of due work, so that a screen
// entered without the focus is held too.
void UpdateHold(Game& game);

// P or the Pause key released with neither Ctrl nor Alt: on a screen that runs on its own, the
// pause begins or ends, and true. Anywhere else it is not taken.
bool PauseKey(Game& game, int key, int shift);

// Alt+Enter and F11: full screen and window swap places; the screen goes on untouched.
void ToggleFullscreen(Game& game);

}  // namespace zarvo
