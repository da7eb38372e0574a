// The two ways a screen that runs on its own is held: another window takes the focus, or the
// player pauses (P). Both must stop it alike.
#pragma once

#include <ostream>

#include "present/surface.hpp"
#include "present/window.hpp"
#include "support/test_game.hpp"

namespace zarvo::test {

enum class HoldKind { FocusLost, Paused };
inline std::ostream& operator<<(std::ostream& out, HoldKind k) {
    return out << (k == HoldKind::FocusLost ? "FocusLost" : "Paused");
}

// Queues what begins or ends the hold and handles it.
void BeginHold(TestGame& t, HoldKind kind);
void EndHold(TestGame& t, HoldKind kind);

// The pixels of `now` that differ from `before`, leaving out the top mark while it shows
// (which must then be on `now` as its picture is).
int ChangedBesidesTheMark(const present::Window& window, const present::Surface& before,
                          const present::Surface& now);

}  // namespace zarvo::test
