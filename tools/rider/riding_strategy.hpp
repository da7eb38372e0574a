// A sensible way to ride a race, decided from the race's field alone: the scripted rider of the
// tests and the game, and the simulator's rider on the bare race model.
#pragma once

#include "model/field.hpp"
#include "model/ride_command.hpp"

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

// The strategy's whips as they reached the race when the rider clicked through the event
// queue, which the tallies pinned for it depend on: a whip asked for on every other tick waits
// a tick longer, and a later one replaces it. One per race, made at the gate.
class WhipTiming {
  public:
    RideCommand Pass(RideCommand command) {
        if (ticks_++ % 2 == 0) {
            if (command.whip == Whip::None) command.whip = late_;
            late_ = Whip::None;
        } else {
            late_ = command.whip;
            command.whip = Whip::None;
        }
        return command;
    }

  private:
    long ticks_ = 0;
    Whip late_ = Whip::None;  // the whip held over to the next tick
};

}  // namespace zarvo::test
