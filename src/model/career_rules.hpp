// What a career makes of a race's place: the verdict on the race's condition, which race comes
// next and how the career ends. The result screen shows these, the simulator plays on them.
#pragma once

#include <cstdint>

#include "data/game_tables.hpp"

namespace zarvo {

// What the result screen judged; each has its own button, in this order.
enum class RaceVerdict : std::uint8_t { Cleared, Missed, FinalLost, FinalWon };
// How a career ended, as the career end says it.
enum class CareerOutcome : std::uint8_t { GameOver, GameEnd, Complete };

namespace career {

// The pictures a screen's background is drawn from: every screen takes one draw of the game's
// generator for it, shown or not, so the count is part of play.
inline constexpr int kBackgroundPictures = 26;

// Where a career stands between two races.
struct CareerPlace {
    std::uint8_t RaceIndex = 0;  // the race to run next
    bool LostARace = false;      // any race so far not won
};

inline bool IsFinalRace(const data::GameTables& tables, int scenario, int raceIndex) {
    return tables.Race(scenario, raceIndex).ClearCondition == data::kFinalRace;
}

// The player finished `place`-th in race `c.RaceIndex` of `scenario`: the verdict shown, with
// `c` moved on to the next race. The final race is run only by a player who has won every
// race before it, so a condition met before it with a race lost ends the career there.
RaceVerdict FinishRace(const data::GameTables& tables, int scenario, int place, CareerPlace& c);

// The career's end after a verdict other than Cleared.
CareerOutcome OutcomeOf(RaceVerdict verdict);

}  // namespace career
}  // namespace zarvo
