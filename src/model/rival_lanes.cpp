// The rivals' lines: passing, the rail, the cool-down after being blocked.
#include "model/race_rules.hpp"

namespace zarvo::race {
namespace {

// One lane unit towards the preferred side, or the other side (which becomes the preferred one).
void ChangeLaneToPass(Field& f, int i) {
    if (f.PrefersInside[i] == 1) {
        if (CheckMove(f, i, Inward) == i) {
            f.Lane[i] -= 1;
        } else if (CheckMove(f, i, Outward) == i) {
            f.Lane[i] += 1;
            f.PrefersInside[i] = 0;
        }
    } else {
        if (CheckMove(f, i, Outward) == i) {
            f.Lane[i] += 1;
        } else if (CheckMove(f, i, Inward) == i) {
            f.Lane[i] -= 1;
            f.PrefersInside[i] = 1;
        }
    }
}

}  // namespace

void RivalLaneStep(Field& f, int i) {
    const int d = f.DistanceRun[i];
    const int distance = f.RaceDistance;
    if (distance - d < 1000) {
        if (FindRunnerAhead(f, i) != i) ChangeLaneToPass(f, i);
    } else if (f.BlockedTimer[i] == 0 && 2 * d < distance && f.Lane[i] > 0 && distance >= 1600 &&
               CheckMove(f, i, Inward) == i) {
        // In the first half of a longer race a free rival works its way to the rail.
        f.Lane[i] -= 1;
    }
    if (f.BlockedTimer[i] > 0) --f.BlockedTimer[i];
}

void RivalBlockedStep(Field& f, int i) {
    f.BlockedTimer[i] = 10;
    ChangeLaneToPass(f, i);
}

}  // namespace zarvo::race
