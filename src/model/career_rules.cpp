/*
 * Turns a finishing place into a verdict, moves the career on to its next race and maps a verdict
 * to an ending. CareerPlace carries the race index and the lost-race flag between calls, so
 * FinishRace must run once per race.
 */
#include "model/career_rules.hpp"

namespace zarvo::career {
namespace {

RaceVerdict Judge(int place, int clearCondition) {
    switch (clearCondition) {
        case 0:
            return place == 1 ? RaceVerdict::Cleared : RaceVerdict::Missed;
        case 1:
            return place < 3 ? RaceVerdict::Cleared : RaceVerdict::Missed;
        case 2:
            return place < 4 ? RaceVerdict::Cleared : RaceVerdict::Missed;
        default:
            return place == 1 ? RaceVerdict::FinalWon : RaceVerdict::FinalLost;
    }
}

}  // namespace

RaceVerdict FinishRace(const data::GameTables& tables, int scenario, int place, CareerPlace& c) {
    if (place != 1) c.LostARace = true;
    const RaceVerdict verdict = Judge(place, tables.Race(scenario, c.RaceIndex).ClearCondition);
    c.RaceIndex = static_cast<std::uint8_t>(c.RaceIndex + 1);
    if (verdict != RaceVerdict::Cleared) return verdict;
    // The bound is tested first, so no race is looked up past the scenario's last. Second place
    // under condition 1 clears, yet becomes FinalLost here when the final is next.
    const bool nextIsFinal =
        c.RaceIndex >= data::kRacesPerScenario || IsFinalRace(tables, scenario, c.RaceIndex);
    return nextIsFinal && c.LostARace ? RaceVerdict::FinalLost : verdict;
}

CareerOutcome OutcomeOf(RaceVerdict verdict) {
    switch (verdict) {
        case RaceVerdict::FinalLost:
            return CareerOutcome::GameEnd;
        case RaceVerdict::FinalWon:
            return CareerOutcome::Complete;
        default:
            return CareerOutcome::GameOver;
    }
}

}  // namespace zarvo::career
