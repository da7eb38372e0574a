// The menus from the keyboard: Tab, Shift+Tab and the arrows move the focus over the visible
// buttons (the first-run window's OK while it shows), Enter or Space presses the focused one.
#pragma once

namespace zarvo {

struct Game;

// A released key. The first menu key only shows where the focus is (on the first button, or
// the last for Shift+Tab, Up and Left); the next ones move it or press. Tab takes Shift, the
// others no modifier; while a screen is being built only the first-run window takes them.
// True when the key was taken.
bool MenuKey(Game& game, int key, int shift);

// A screen has been built: once the mark has shown, the focus goes to its first button.
void FocusFirstButton(Game& game);

}  // namespace zarvo
