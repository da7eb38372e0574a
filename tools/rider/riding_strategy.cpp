#include "rider/riding_strategy.hpp"

#include <cstdlib>

#include "model/race_rules.hpp"

namespace zarvo::test {
namespace {

using race::kRunnerLength;  // the rider reckons gaps as the race does

// A runner close ahead in the player's path: it would stop the horse nose on tail.
bool Blocked(const race::Field& f, int p) {
    for (int i = 0; i <= f.LastRunner; ++i) {
        if (i == p) continue;
        const int ahead = f.DistanceRun[i] - f.DistanceRun[p] - kRunnerLength;
        if (std::abs(f.Lane[i] - f.Lane[p]) < 5 && ahead >= 0 && ahead < 30) return true;
    }
    return false;
}

// Nobody alongside on the inside, nor just ahead inside, so the horse can move towards the rail.
bool InsideClear(const race::Field& f, int p) {
    for (int i = 0; i <= f.LastRunner; ++i) {
        if (i == p) continue;
        const int gap = f.DistanceRun[i] - f.DistanceRun[p];
        if (f.Lane[i] < f.Lane[p] && f.Lane[i] >= f.Lane[p] - 10 && gap > -kRunnerLength && gap < 100)
            return false;
    }
    return true;
}

}  // namespace

RideCommand RidingStrategy::Next(const race::Field& f) {
    RideCommand command;
    const int p = f.PlayerSlot;
    const int run = f.DistanceRun[p];
    const int toGo = f.RaceDistance - run;
    const int phase = f.SpurtPhase[p];

    // One movement takes the horse out of the gate; after that it runs at its own pace, which
    // costs no stamina, until the spurt.
    if (run == 0) command.urge = true;

    // The line: round a runner in the way, otherwise towards the rail.
    if (Blocked(f, p)) {
        command.steer = f.Lane[p] >= 150 ? Steer::Inward : Steer::Outward;
    } else if (plan_.keepToRail && f.Lane[p] > -5 && InsideClear(f, p)) {
        command.steer = Steer::Inward;
    }

    // The spurt, past 200 metres: a click waits for the next decision, so one at a time. A whip
    // repeated after its first time only keeps the ride state, the fastest there is.
    if (f.RideInput != race::Ride::OwnPace || run <= 200) return command;
    const int earlier = plan_.earlierPerStyle * f.RunnerStyle[p];
    if (phase == 0 && toGo <= plan_.firstWhipToGo + earlier) command.whip = Whip::Shoulder;
    if (phase == 1) command.whip = toGo <= plan_.secondWhipToGo + earlier ? Whip::Full : Whip::Shoulder;
    if (phase == 2 && f.Stamina[p] > 0) command.whip = Whip::Full;
    return command;
}

}  // namespace zarvo::test
