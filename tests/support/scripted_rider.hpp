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

// When the rider asks what of the horse.
struct RidingPlan {
    int firstWhipToGo = 500;   // metres to go at the shoulder whip
    int secondWhipToGo = 200;  // metres to go at the whip
    int earlierPerStyle = 10;  // both this much earlier per point of running style: closers spurt longer
    bool keepToRail = true;    // steer in whenever the inside is clear
};

// Breaks from the gate at once and then lets the horse run at its own pace, saving its
// stamina, keeps to the rail unless a runner is in the way, and spends everything in the run
// home: the shoulder whip, then the whip, each repeated at every decision while stamina lasts.
class RidingStrategy {
  public:
    RidingStrategy() = default;
    explicit RidingStrategy(const RidingPlan& plan) : plan_(plan) {}
    RiderMove Next(const GameState& s);

  private:
    RidingPlan plan_;
};

// Rides the current race on the fake platform until the race screen is left (or `maxTicks`
// race ticks have passed); returns the ticks ridden.
int RideRace(Game& game, platform::FakePlatform& platform, RidingStrategy& strategy, int maxTicks = 6000);

}  // namespace zarvo::test
