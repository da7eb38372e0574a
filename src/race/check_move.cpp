#include <cstdlib>

#include "core/game_state.hpp"
#include "race/race_rules.hpp"

namespace zarvo::race {
namespace {

constexpr int kOuterLimit = 160;

}  // namespace

int CheckMove(const GameState& s, int p, Direction direction) {
    // The player, and everybody once the leader is in the last 600 metres, may squeeze closer
    // and use the strip along the rail.
    const int m = (p == s.PlayerSlot || s.DistanceRun[s.Leader] > s.RaceDistance - 600) ? 1 : 0;
    const int clearance = 10 - 5 * m;
    const int lane = s.Lane[p];
    const int run = s.DistanceRun[p];
    for (int i = 0; i <= s.LastRunner; ++i) {
        if (i == p) continue;
        const bool alongside = std::abs(s.DistanceRun[i] - run) < kRunnerLength;
        switch (direction) {
            case Inward:
                if (lane <= -5 * m) return i;
                if (alongside && lane - clearance <= s.Lane[i] && s.Lane[i] < lane) return i;
                break;
            case Forward:
                // Only nose on tail stops a runner: ones that already overlap run on.
                if (s.DistanceRun[i] == run + kRunnerLength && std::abs(s.Lane[i] - lane) < clearance)
                    return i;
                break;
            case Outward:
                if (lane >= kOuterLimit) return i;
                if (alongside && lane < s.Lane[i] && s.Lane[i] <= lane + clearance) return i;
                break;
        }
    }
    return p;
}

int FindRunnerAhead(const GameState& s, int p) {
    for (int i = 0; i <= s.LastRunner; ++i) {
        if (i == p) continue;
        if (std::abs(s.Lane[i] - s.Lane[p]) < 5 && s.DistanceRun[i] >= s.DistanceRun[p] + kRunnerLength)
            return i;
    }
    return p;
}

}  // namespace zarvo::race
