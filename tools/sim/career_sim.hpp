// Whole careers and single races played headless: the real screens on the fake platform, the
// races ridden by the tests' scripted rider. It is how the game's balance is checked.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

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

// A game on the fake platform in a temporary folder, with the generated data files linked in
// from `dataFolder` (when there is one) and every scenario but the last marked cleared, so
// that the world challenge is open.
class HeadlessGame {
  public:
    // `replayFolder`, when given, receives the replay of every race played.
    explicit HeadlessGame(const std::string& dataFolder, const std::string& replayFolder = {});
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    bool Started() const { return started_; }

    // Career `k` of a run: from the title through every race to the career end and back.
    void PlayCareer(const Settings& settings, long k, Tally& tally);
    // Race slot `race` of the scenario alone, as if every race before it had been won.
    void PlayRace(const Settings& settings, int race, long k, Tally& tally);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool started_ = false;
};

}  // namespace zarvo::sim
