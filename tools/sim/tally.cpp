/*
 * Keeps the counts of a run: each race is entered first by its place and then by its verdict, and
 * the tallies of separate workers are summed into one.
 */
#include "sim/tally.hpp"

#include "model/career_rules.hpp"

namespace zarvo::sim {

bool Cleared(RaceVerdict verdict, bool final) {
    return verdict == RaceVerdict::Cleared || verdict == RaceVerdict::FinalWon ||
           (verdict == RaceVerdict::FinalLost && !final);
}

void CountRace(Tally& tally, int race, int place, int runners) {
    RaceTally& t = tally.races[static_cast<std::size_t>(race)];
    ++t.ridden;
    // A place beyond kMaxPlace lands in slot 0, which the printed place columns leave out, though
    // `ridden` still counts it.
    ++t.places[static_cast<std::size_t>(place <= kMaxPlace ? place : 0)];
    t.runners += runners;
}

void CountVerdict(Tally& tally, int race, RaceVerdict verdict, bool final, bool career) {
    if (Cleared(verdict, final)) ++tally.races[static_cast<std::size_t>(race)].cleared;
    // A single race has no career outcome, so only `cleared` may change.
    if (!career) return;
    if (verdict == RaceVerdict::Missed) ++tally.gameOver;
    if (verdict == RaceVerdict::FinalLost) ++tally.gameEnd;
    if (verdict == RaceVerdict::FinalWon) ++tally.complete;
}

// Plain sums, so the merging order does not matter. A new counter must be added here too, or the
// workers' counts of it are lost.
void Tally::Add(const Tally& other) {
    for (int r = 0; r < kMaxRaces; ++r) {
        RaceTally& a = races[r];
        const RaceTally& b = other.races[r];
        a.ridden += b.ridden;
        a.cleared += b.cleared;
        a.runners += b.runners;
        for (int p = 0; p <= kMaxPlace; ++p) a.places[p] += b.places[p];
    }
    careers += other.careers;
    complete += other.complete;
    gameEnd += other.gameEnd;
    gameOver += other.gameOver;
    stuck += other.stuck;
}

}  // namespace zarvo::sim
