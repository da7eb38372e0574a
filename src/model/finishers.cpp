/*
 * Gives out places after a tick's moves; a place once given stands, however far others run later.
 */
#include "model/race_rules.hpp"

namespace zarvo::race {

void PlaceFinishers(Field& f) {
    for (;;) {
        int best = -1;
        for (int i = 0; i <= f.LastRunner; ++i) {
            // A runner exactly at RaceDistance has not finished yet.
            if (f.Place[i] != 0 || f.DistanceRun[i] <= f.RaceDistance) continue;
            if (best < 0 || f.DistanceRun[i] > f.DistanceRun[best]) best = i;
        }
        if (best < 0) return;
        f.FinishOrder[f.FinishedCount] = best;
        f.FinishedCount += 1;
        f.Place[best] = f.FinishedCount;
    }
}

}  // namespace zarvo::race
