#include <cstdlib>

#include "support/scripted_rider.hpp"

namespace zarvo::test {
namespace {

constexpr int kLength = 42;  // a runner's length in metres

// A runner close ahead in the player's path: it would stop the horse nose on tail.
bool Blocked(const GameState& s, int p) {
    for (int i = 0; i <= s.LastRunner; ++i) {
        if (i == p) continue;
        const int ahead = s.DistanceRun[i] - s.DistanceRun[p] - kLength;
        if (std::abs(s.Lane[i] - s.Lane[p]) < 5 && ahead >= 0 && ahead < 30) return true;
    }
    return false;
}

// Nobody alongside on the inside, nor just ahead inside, so the horse can move towards the rail.
bool InsideClear(const GameState& s, int p) {
    for (int i = 0; i <= s.LastRunner; ++i) {
        if (i == p) continue;
        const int gap = s.DistanceRun[i] - s.DistanceRun[p];
        if (s.Lane[i] < s.Lane[p] && s.Lane[i] >= s.Lane[p] - 10 && gap > -kLength && gap < 100) return false;
    }
    return true;
}

}  // namespace

RiderMove RidingStrategy::Next(const GameState& s) {
    RiderMove move;
    const int p = s.PlayerSlot;
    const int run = s.DistanceRun[p];
    const int toGo = s.RaceDistance - run;
    const double stamina = s.Stamina[p];
    const int phase = s.SpurtPhase[p];
    ++ticks_;

    // Urging: hard in the run home, lightly while stamina is to spare, and always at the gate.
    bool urge = false;
    if (run == 0) {
        urge = true;
    } else if (phase > 0) {
        urge = stamina > 3;
    } else if (stamina > 45 + 0.02 * toGo) {
        urge = ticks_ % 4 == 0;  // one tick in four: light urging
    }
    if (urge) move.cursorY = ticks_ % 2 == 0 ? 260 : 220;

    // The line: round a runner in the way, otherwise towards the rail.
    if (Blocked(s, p)) {
        move.cursorX = s.Lane[p] >= 150 ? 100 : 540;
    } else if (s.Lane[p] > -5 && InsideClear(s, p)) {
        move.cursorX = 100;
    }

    // The whips, once each, past 200 metres; a pending click waits for the decision.
    if (s.RideInput == 0 && run > 200) {
        if (phase == 0 && toGo <= 600) move.release = 1;
        if (phase == 1 && toGo <= 300) move.release = 2;
    }
    return move;
}

}  // namespace zarvo::test
