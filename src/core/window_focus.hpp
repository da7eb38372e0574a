// The window as the desktop sees it: the focus coming and going, full screen and back.
#pragma once

namespace zarvo {

struct Game;

// Holds the running screen while the window is without the focus, and lets it go on when the
// focus is back (or the player has left that screen meanwhile). Called on every focus change
// and before each round of due work, so that a screen entered without the focus is held too.
void UpdateHold(Game& game);

// Alt+Enter and F11: full screen and window swap places; the screen goes on untouched.
void ToggleFullscreen(Game& game);

}  // namespace zarvo
