// Whole careers and single races played through the real screens on the fake platform, the
// races ridden by the tests' scripted rider: what the model's careers (sim/model_career.hpp)
// are checked against, and how zarvo-sim keeps replays.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/model_career.hpp"
#include "sim/tally.hpp"

namespace zarvo::sim {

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
    // `log`, when given, receives every race as its result screen showed it.
    void PlayCareer(const Settings& settings, long k, Tally& tally, std::vector<RaceRecord>* log = nullptr);
    // Race slot `race` of the scenario alone, as if every race before it had been won.
    void PlayRace(const Settings& settings, int race, long k, Tally& tally,
                  std::vector<RaceRecord>* log = nullptr);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool started_ = false;
};

}  // namespace zarvo::sim
