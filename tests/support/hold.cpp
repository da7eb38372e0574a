/*
 * Begins or ends a hold by queuing a focus change or a release of P and pumping the game at once,
 * so the hold is in effect on return. The pixel count then tells whether a frame moved meanwhile.
 */
#include "support/hold.hpp"

namespace zarvo::test {

void BeginHold(TestGame& t, HoldKind kind) {
    if (kind == HoldKind::FocusLost) {
        t.platform.QueueFocus(false);
    } else {
        t.platform.QueueKeyRelease('P');
    }
    t.Pump();
}

void EndHold(TestGame& t, HoldKind kind) {
    if (kind == HoldKind::FocusLost) {
        t.platform.QueueFocus(true);
    } else {
        // The same key release as in BeginHold: pausing is a toggle, so the calls must come in
        // pairs.
        t.platform.QueueKeyRelease('P');
    }
    t.Pump();
}

int ChangedBesidesTheMark(const present::Window& window, const present::Surface& before,
                          const present::Surface& now) {
    const present::TopMark& mark = window.topMark;
    int changed = 0;
    for (int y = 0; y < now.Height(); ++y)
        for (int x = 0; x < now.Width(); ++x) {
            const int mx = x - mark.left;
            const int my = y - mark.top;
            if (mark.visible && mx >= 0 && my >= 0 && mx < mark.picture.Width() &&
                my < mark.picture.Height()) {
                // Under the mark the old frame says nothing, so a wrongly drawn mark counts as
                // changed.
                changed += now.Pixel(x, y) != mark.picture.Pixel(mx, my);
            } else {
                changed += now.Pixel(x, y) != before.Pixel(x, y);
            }
        }
    return changed;
}

}  // namespace zarvo::test
