#include <cstdlib>

#include "model/race_rules.hpp"

namespace zarvo::race {
namespace {

constexpr int kOuterLimit = 160;

}  // namespace

int CheckMove(const Field& f, int p, Direction direction) {
    // The player, and everybody once the leader is in the last 600 metres, may squeeze closer
    // and use the strip along the rail.
    const int m = (p == f.PlayerSlot || f.DistanceRun[f.Leader] > f.RaceDistance - 600) ? 1 : 0;
    const int clearance = 10 - 5 * m;
    const int lane = f.Lane[p];
    const int run = f.DistanceRun[p];
    for (int i = 0; i <= f.LastRunner; ++i) {
        if (i == p) continue;
        const bool alongside = std::abs(f.DistanceRun[i] - run) < kRunnerLength;
        switch (direction) {
            case Inward:
                if (lane <= -5 * m) return i;
                if (alongside && lane - clearance <= f.Lane[i] && f.Lane[i] < lane) return i;
                break;
            case Forward:
                // Only nose on tail stops a runner: ones that already overlap run on.
                if (f.DistanceRun[i] == run + kRunnerLength && std::abs(f.Lane[i] - lane) < clearance)
                    return i;
                break;
            case Outward:
                if (lane >= kOuterLimit) return i;
                if (alongside && lane < f.Lane[i] && f.Lane[i] <= lane + clearance) return i;
                break;
        }
    }
    return p;
}

int FindRunnerAhead(const Field& f, int p) {
    for (int i = 0; i <= f.LastRunner; ++i) {
        if (i == p) continue;
        if (std::abs(f.Lane[i] - f.Lane[p]) < 5 && f.DistanceRun[i] >= f.DistanceRun[p] + kRunnerLength)
            return i;
    }
    return p;
}

}  // namespace zarvo::race
