#include <algorithm>
#include <cmath>

#include "core/game_state.hpp"
#include "race/race_rules.hpp"

namespace zarvo::race {

double SpeedBonus(const GameState& s, int slot, int rideState) {
    switch (rideState) {
        case 1:
            return 0.25;
        case 2:
            return 0.5;
        // Before the first effective whip the snapshot is -1: a whip then slows the horse a touch.
        case 3:
            return s.StaminaSnapshot[slot] / 100.0 * 0.75;
        case 4:
            return s.StaminaSnapshot[slot] / 100.0 * 1.0;
        default:
            return 0.0;
    }
}

void ApplyWhip(GameState& s, int slot, int rideState) {
    if (s.SpurtPhase[slot] >= 2) return;
    if (s.StaminaSnapshot[slot] < 0) {
        s.StaminaSnapshot[slot] = static_cast<std::int32_t>(std::nearbyint(s.Stamina[slot]));
    }
    if (s.SpurtPhase[slot] == 0) {
        // One metre a tick more for every 200 metres behind the leader.
        s.Speed[slot] += (s.DistanceRun[s.Leader] - s.DistanceRun[slot]) / 200.0;
    }
    if (s.SpurtPhase[slot] == 0 && rideState == 3) {
        s.Stamina[slot] += 50;
        s.SpurtPhase[slot] = 1;
    }
    if (rideState == 4) {
        s.Stamina[slot] += 50.0 * (2 - s.SpurtPhase[slot]);
        s.SpurtPhase[slot] = 2;
    }
}

int PaceStep(GameState& s, int i) {
    const int leader = s.DistanceRun[s.Leader];
    const int d = s.DistanceRun[i];
    const int hold = s.HoldDistance[i];
    const int fade = s.FadePoint[i];
    s.AnimFrame[i] = (s.AnimFrame[i] + 1) % 4;

    if (s.Stamina[i] != 0) {
        double b = SpeedBonus(s, i, s.RideState[i]);
        s.Stamina[i] = s.Stamina[i] - b - 4 * (s.SpurtPhase[i] / 2.0);
        if (s.SpurtPhase[i] > 0) {
            // The spurt: stronger for closers and for horses that were far back at the first whip.
            b += (5 * s.RunnerStyle[i] + s.ChaseGap[i]) / (100.0 * (3 - s.SpurtPhase[i]));
        } else {
            s.ChaseGap[i] = std::min(leader - d, 10 * (s.RunnerStyle[i] + 1));
        }
        double p;
        if (leader == 0 || leader > hold) {
            p = d > fade ? std::max(3.0, s.Speed[i] * (1 - (d - fade) / 1000.0)) : s.Speed[i];
        } else {
            // Held back: half pace near the gate, full pace once the leader is past the hold distance.
            p = s.Speed[i] * (0.5 + 0.5 * leader / hold);
        }
        s.StepCarry[i] = s.StepCarry[i] + b + p;
        if (s.Stamina[i] < 1) {
            if (leader < hold) s.Speed[i] = s.Speed[i] * (0.5 + 0.5 * leader / hold);
            s.Stamina[i] = 0;
            if (s.FadePoint[i] > d) s.FadePoint[i] = d;
        }
    } else {
        // Exhausted: the ride state neither helps nor costs, and the pace fades at half the rate.
        s.StepCarry[i] += std::max(3.0, s.Speed[i] * (1 - (d - fade) / 2000.0));
    }

    if (s.CourseSection == 2 || s.CourseSection == 4 || s.CourseSection == 6) {
        // In a bend the outside runs further.
        s.StepCarry[i] = s.StepCarry[i] * (1 - s.Lane[i] / 1000.0);
    }
    const int n = static_cast<int>(std::floor(s.StepCarry[i]));
    s.StepCarry[i] -= n;
    return n;
}

}  // namespace zarvo::race
