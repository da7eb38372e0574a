// Whole careers and single races on the race model alone: no game, no window, no fonts, no
// pictures. The generator is drawn exactly as the screens draw the game's between two races,
// so a seed gives the races, places and verdicts the screens give (tests/sim holds the two
// side by side).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/game_tables.hpp"
#include "model/field.hpp"
#include "sim/tally.hpp"

namespace zarvo::sim {

// One race of a career as it stood on the result screen.
struct RaceRecord {
    int race = 0;  // calendar slot
    int place = 0;
    RaceVerdict verdict = RaceVerdict::Cleared;
    race::Field field;                     // the field at the line
    std::array<std::uint32_t, 4> words{};  // the generator after the result's background
};

class ModelCareers {
  public:
    explicit ModelCareers(const data::GameTables& tables = {}) : tables_(tables) {}

    // Career `k` of a run: from the difficulty's button to the career's end. `log`, when
    // given, receives every race.
    void PlayCareer(const Settings& settings, long k, Tally& tally, std::vector<RaceRecord>* log = nullptr);
    // Race slot `race` of the scenario alone, as if every race before it had been won.
    void PlayRace(const Settings& settings, int race, long k, Tally& tally,
                  std::vector<RaceRecord>* log = nullptr);

  private:
    data::GameTables tables_;
};

}  // namespace zarvo::sim
