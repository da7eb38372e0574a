/*
 * Lets the keyboard work the menus. A key becomes a move, the buttons that can take the focus are
 * gathered afresh, and the move is made among them. Nothing is remembered between keys but the
 * window's focus and whether its frame is shown.
 */
#include "core/keyboard_menu.hpp"

#include <algorithm>
#include <array>

#include "core/game.hpp"
#include "core/switchboard.hpp"

namespace zarvo {
namespace {

enum class MenuMove { None, Next, Previous, Press };

// Tab is the one key that may come with Shift, to go backwards. With a modifier held the others
// give None, and MenuKey then leaves the key unused.
MenuMove MoveOf(int key, int shift) {
    if (key == platform::kKeyTab && (shift == 0 || shift == platform::kShiftBit))
        return shift == 0 ? MenuMove::Next : MenuMove::Previous;
    if (shift != 0) return MenuMove::None;
    switch (key) {
        case platform::kKeyDown:
        case platform::kKeyRight:
            return MenuMove::Next;
        case platform::kKeyUp:
        case platform::kKeyLeft:
            return MenuMove::Previous;
        case platform::kKeyReturn:
        case platform::kKeySpace:
            return MenuMove::Press;
        default:
            return MenuMove::None;
    }
}

// What can take the focus now, in reading order: top to bottom, then left to right.
struct Stops {
    std::array<int, present::kButtonCount> index{};
    int count = 0;
};

Stops FocusStops(const Game& game) {
    const present::Window& w = game.window;
    Stops stops;
    // Asked before the Building test, because the first-run window opens while a build is waiting
    // and its button must still answer.
    if (w.intro.visible) {
        stops.index[0] = present::kIntroOk;
        stops.count = 1;
        return stops;
    }
    if (game.state.ScreenMode == ScreenMode::Building) return stops;
    for (int i = 0; i < present::kButtonCount; ++i) {
        if (w.buttons[static_cast<std::size_t>(i)].visible)
            stops.index[static_cast<std::size_t>(stops.count++)] = i;
    }
    std::stable_sort(stops.index.begin(), stops.index.begin() + stops.count, [&](int a, int b) {
        const present::Button& p = w.buttons[static_cast<std::size_t>(a)];
        const present::Button& q = w.buttons[static_cast<std::size_t>(b)];
        return p.top != q.top ? p.top < q.top : p.left < q.left;
    });
    return stops;
}

}  // namespace

bool MenuKey(Game& game, int key, int shift) {
    const MenuMove move = MoveOf(key, shift);
    if (move == MenuMove::None) return false;
    const Stops stops = FocusStops(game);
    if (stops.count == 0) return false;
    present::Window& w = game.window;
    const int* end = stops.index.data() + stops.count;
    const int* at = std::find(stops.index.data(), end, w.focus);
    w.MarkDirty();
    // The first key only shows the frame, so Enter cannot press a button the player has not seen
    // marked. The same happens when the focused button is no longer among the stops.
    if (!w.focusMarkShown || at == end) {
        // Where the focus is, before anything moves or is pressed.
        w.focusMarkShown = true;
        w.focus = move == MenuMove::Previous ? stops.index[static_cast<std::size_t>(stops.count - 1)]
                                             : stops.index[0];
        return true;
    }
    const int k = static_cast<int>(at - stops.index.data());
    switch (move) {
        case MenuMove::Next:
            w.focus = stops.index[static_cast<std::size_t>((k + 1) % stops.count)];
            break;
        case MenuMove::Previous:
            // Adding the count keeps the remainder from going negative: with five buttons,
            // Previous from 0 gives (0 + 4) % 5 = 4.
            w.focus = stops.index[static_cast<std::size_t>((k + stops.count - 1) % stops.count)];
            break;
        default:
            if (w.focus == present::kIntroOk) {
                // Hiding the window is all it takes: the waiting build stage goes on once it is no
                // longer visible.
                w.intro.visible = false;
            } else {
                ButtonClick(game, w.focus);
            }
            break;
    }
    return true;
}

// Does nothing until the keyboard has been used. Without stops the focus becomes -1, which matches
// no button, so the next key starts afresh.
void FocusFirstButton(Game& game) {
    present::Window& w = game.window;
    if (!w.focusMarkShown) return;
    const Stops stops = FocusStops(game);
    w.focus = stops.count > 0 ? stops.index[0] : -1;
    w.MarkDirty();
}

}  // namespace zarvo
