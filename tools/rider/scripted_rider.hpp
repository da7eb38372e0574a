// The riding strategy as a ride input that tools and tests put in the live mouse's place, and a
// driver that rides a race with it.
#pragma once

#include "core/race_field.hpp"
#include "core/ride_command.hpp"
#include "rider/riding_strategy.hpp"

namespace zarvo::test {

// The strategy as the race's ride input, its whips timed as WhipTiming says; clicks on the
// window are not its business.
class ScriptedRider final : public RideInput {
  public:
    explicit ScriptedRider(RidingStrategy& strategy) : strategy_(strategy) {}
    void Start(Game&) override { timing_ = {}; }
    void ButtonReleased(int) override {}
    RideCommand Next(Game& game) override;

  private:
    RidingStrategy& strategy_;
    WhipTiming timing_;
};

// Rides the current race with `strategy` until the race screen is left (or `maxTicks` race
// ticks have passed); returns the ticks ridden. The live mouse rides again afterwards.
int RideRace(Game& game, RidingStrategy& strategy, int maxTicks = 6000);

}  // namespace zarvo::test
