// What the simulator counts over careers or single races, and the settings they are played at.
#pragma once

#include <array>
#include <cstdint>

#include "model/career_rules.hpp"

namespace zarvo::sim {

inline constexpr int kMaxRaces = 10;  // calendar slots of a scenario
inline constexpr int kMaxPlace = 16;

// What happened to the player in one calendar slot over many careers (or many single races).
struct RaceTally {
    long ridden = 0;
    long cleared = 0;                          // the condition met (the final race: won)
    std::array<long, kMaxPlace + 1> places{};  // places[p]: finished p-th
    long runners = 0;                          // summed over the races ridden
};

struct Tally {
    std::array<RaceTally, kMaxRaces> races{};
    long careers = 0;
    long complete = 0;  // "Complete!!"
    long gameEnd = 0;   // "Game end...": the final race lost, or not earned
    long gameOver = 0;  // "Game over...": a condition missed
    long stuck = 0;     // a race that did not end (should never happen)

    void Add(const Tally& other);
};

struct Settings {
    int scenario = 0;
    int difficulty = 0;
    int horse = -1;  // -1: the five horses in turn
    std::uint64_t seed = 1;
};

// Every career starts from its own seed, as if the game had been started at another moment.
inline std::uint64_t CareerSeed(const Settings& settings, long k) {
    return settings.seed * 0x100000001B3ull + static_cast<std::uint64_t>(k);
}

// The horse career `k` rides: the one asked for, or the five in turn.
inline int CareerHorse(const Settings& settings, long k) {
    return settings.horse >= 0 ? settings.horse : static_cast<int>(k % 5);
}

// The race's condition was met. "Game end..." after a race that was not the final means the
// race was cleared but the final not earned.
bool Cleared(RaceVerdict verdict, bool final);

// Race slot `race` ridden to `place` in a field of `runners`.
void CountRace(Tally& tally, int race, int place, int runners);
// Its verdict; `career`: the career's outcome too.
void CountVerdict(Tally& tally, int race, RaceVerdict verdict, bool final, bool career);

}  // namespace zarvo::sim
