#include "core/live_mouse.hpp"

#include <cstdlib>

#include "core/game.hpp"
#include "present/window.hpp"

namespace zarvo {
namespace {

constexpr int kCentreX = present::kWindowWidth / 2;
constexpr int kCentreY = present::kWindowHeight / 2;
constexpr int kUrgeDeadZone = 9;     // pixels above or below the centre line
constexpr int kSteerDeadZone = 150;  // pixels left or right of the centre

}  // namespace

void LiveMouse::Start(Game& game) {
    pending_ = Whip::None;
    game.platform.WarpCursor(kCentreX, kCentreY);
}

// Wherever the pointer went in the other window, the race reads it against the centre again.
void LiveMouse::Resume(Game& game) {
    game.platform.WarpCursor(kCentreX, kCentreY);
}

void LiveMouse::ButtonReleased(int button) {
    if (button == platform::kLeftButton) pending_ = Whip::Shoulder;
    if (button == platform::kRightButton) pending_ = Whip::Full;
}

RideCommand LiveMouse::Next(Game& game) {
    int x = 0;
    int y = 0;
    game.platform.CursorPosition(x, y);
    RideCommand command;
    command.urge = std::abs(y - kCentreY) > kUrgeDeadZone;
    if (std::abs(x - kCentreX) > kSteerDeadZone)
        command.steer = x > kCentreX ? Steer::Outward : Steer::Inward;
    command.whip = pending_;
    pending_ = Whip::None;
    // Only the height is re-centred: urging is measured afresh each tick, steering is held.
    game.platform.WarpCursor(x, kCentreY);
    return command;
}

}  // namespace zarvo
