#include <algorithm>
#include <cmath>

#include "model/race_rules.hpp"

namespace zarvo::race {

double SpeedBonus(const Field& f, int slot, Ride ride) {
    switch (ride) {
        case Ride::LightUrge:
            return 0.25;
        case Ride::StrongUrge:
            return 0.5;
        // Before the first effective whip the snapshot is -1: a whip then slows the horse a touch.
        case Ride::ShoulderWhip:
            return f.StaminaSnapshot[slot] / 100.0 * 0.75;
        case Ride::Whip:
            return f.StaminaSnapshot[slot] / 100.0 * 1.0;
        case Ride::OwnPace:
            break;
    }
    return 0.0;
}

void ApplyWhip(Field& f, int slot, Ride whip) {
    if (f.SpurtPhase[slot] >= 2) return;
    if (f.StaminaSnapshot[slot] < 0) {
        f.StaminaSnapshot[slot] = static_cast<std::int32_t>(std::nearbyint(f.Stamina[slot]));
    }
    if (f.SpurtPhase[slot] == 0) {
        // One metre a tick more for every 200 metres behind the leader.
        f.Speed[slot] += (f.DistanceRun[f.Leader] - f.DistanceRun[slot]) / 200.0;
    }
    if (f.SpurtPhase[slot] == 0 && whip == Ride::ShoulderWhip) {
        f.Stamina[slot] += 50;
        f.SpurtPhase[slot] = 1;
    }
    if (whip == Ride::Whip) {
        f.Stamina[slot] += 50.0 * (2 - f.SpurtPhase[slot]);
        f.SpurtPhase[slot] = 2;
    }
}

int PaceStep(Field& f, int i) {
    const int leader = f.DistanceRun[f.Leader];
    const int d = f.DistanceRun[i];
    const int hold = f.HoldDistance[i];
    const int fade = f.FadePoint[i];
    f.AnimFrame[i] = (f.AnimFrame[i] + 1) % 4;

    if (f.Stamina[i] != 0) {
        double b = SpeedBonus(f, i, f.RideState[i]);
        f.Stamina[i] = f.Stamina[i] - b - 4 * (f.SpurtPhase[i] / 2.0);
        if (f.SpurtPhase[i] > 0) {
            // Whipped on: the later its running style and the more ground it had to make up when
            // the first whip came, the more a horse gains; the second whip doubles it.
            b += (5 * f.RunnerStyle[i] + f.ChaseGap[i]) / (100.0 * (3 - f.SpurtPhase[i]));
        } else {
            f.ChaseGap[i] = std::min(leader - d, 10 * (f.RunnerStyle[i] + 1));
        }
        double p;
        if (leader == 0 || leader > hold) {
            p = d > fade ? std::max(3.0, f.Speed[i] * (1 - (d - fade) / 1000.0)) : f.Speed[i];
        } else {
            // Held back: half pace near the gate, full pace once the leader is past the hold distance.
            p = f.Speed[i] * (0.5 + 0.5 * leader / hold);
        }
        f.StepCarry[i] = f.StepCarry[i] + b + p;
        if (f.Stamina[i] < 1) {
            if (leader < hold) f.Speed[i] = f.Speed[i] * (0.5 + 0.5 * leader / hold);
            f.Stamina[i] = 0;
            if (f.FadePoint[i] > d) f.FadePoint[i] = d;
        }
    } else {
        // Exhausted: the ride state neither helps nor costs, and the pace fades at half the rate.
        f.StepCarry[i] += std::max(3.0, f.Speed[i] * (1 - (d - fade) / 2000.0));
    }

    if (f.CourseSection == 2 || f.CourseSection == 4 || f.CourseSection == 6) {
        // In a bend the outside runs further.
        f.StepCarry[i] = f.StepCarry[i] * (1 - f.Lane[i] / 1000.0);
    }
    const int n = static_cast<int>(std::floor(f.StepCarry[i]));
    f.StepCarry[i] -= n;
    return n;
}

}  // namespace zarvo::race
