// A sensible way to ride a race, decided from the race state, and a driver that plays it with
// the fake platform's mouse. The strategy is plain C++ so that tools can use it too.
#pragma once

#include "app/game_state.hpp"

namespace zarvo {
struct Game;
namespace platform {
class FakePlatform;
}
}  // namespace zarvo

namespace zarvo::test {

// What the rider does with the mouse before the next race tick.
struct RiderMove {
    int cursorX = 320;  // held more than 150 pixels left or right of the centre, it steers
    int cursorY = 240;  // more than 9 pixels above or below the centre line, it urges
    int release = 0;    // a mouse button released (1 left: shoulder whip, 2 right: whip), or 0
};

// Breaks from the gate at once, urges lightly while there is stamina to spare, keeps to the
// rail unless a runner is in the way, whips 600 and 300 metres out and rides hard home.
class RidingStrategy {
  public:
    RiderMove Next(const GameState& s);

  private:
    int ticks_ = 0;
};

// Rides the current race on the fake platform until the race screen is left (or `maxTicks`
// race ticks have passed); returns the ticks ridden.
int RideRace(Game& game, platform::FakePlatform& platform, RidingStrategy& strategy, int maxTicks = 6000);

}  // namespace zarvo::test
