// A sensible way to ride a race, decided from the race's field, as a ride input that tools and
// tests put in the live mouse's place, and a driver that rides a race with it.
#pragma once

#include "core/race_field.hpp"
#include "core/ride_command.hpp"

namespace zarvo::test {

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
    RideCommand Next(const race::Field& f);

  private:
    RidingPlan plan_;
};

// The strategy as the race's ride input; clicks on the window are not its business. Its whips
// reach the race as they did when it clicked through the event queue, which the tallies
// pinned for it depend on: a whip asked for on every other tick waits a tick longer, and a
// later one replaces it.
class ScriptedRider final : public RideInput {
  public:
    explicit ScriptedRider(RidingStrategy& strategy) : strategy_(strategy) {}
    void Start(Game&) override {
        ticks_ = 0;
        late_ = Whip::None;
    }
    void ButtonReleased(int) override {}
    RideCommand Next(Game& game) override;

  private:
    RidingStrategy& strategy_;
    long ticks_ = 0;
    Whip late_ = Whip::None;  // the whip held over to the next tick
};

// Rides the current race with `strategy` until the race screen is left (or `maxTicks` race
// ticks have passed); returns the ticks ridden. The live mouse rides again afterwards.
int RideRace(Game& game, RidingStrategy& strategy, int maxTicks = 6000);

}  // namespace zarvo::test
