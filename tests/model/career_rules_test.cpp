// What a career makes of the player's place: the verdict, the next race and the career's end.
#include "model/career_rules.hpp"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using career::CareerPlace;

// One scenario of four races with each condition in turn: win, first two, first three, then
// the final.
data::GameTables FourRaces(data::CalendarTable& calendar) {
    calendar = data::Calendar();
    auto& line = calendar[0];
    for (auto& race : line) race = {};
    line[0] = {"a", 1200, 0, 0};
    line[1] = {"b", 1600, 1, 0};
    line[2] = {"c", 2000, 2, 0};
    line[3] = {"d", 2400, data::kFinalRace, 0};
    data::GameTables tables;
    tables.calendar = &calendar;
    return tables;
}

TEST(CareerRules, TheVerdictFollowsTheConditionAndTheRacesLost) {
    data::CalendarTable calendar;
    const data::GameTables tables = FourRaces(calendar);
    struct Case {
        int race;
        bool lostBefore;
        int place;
        RaceVerdict verdict;
        bool lostAfter;
    };
    const Case cases[] = {
        {0, false, 1, RaceVerdict::Cleared, false},
        {0, false, 2, RaceVerdict::Missed, true},
        {1, false, 2, RaceVerdict::Cleared, true},
        {1, false, 3, RaceVerdict::Missed, true},
        {0, true, 1, RaceVerdict::Cleared, true},  // a lost race is not forgotten
        // The last race before the final: met, but the final is only for a player who won
        // every race.
        {2, false, 1, RaceVerdict::Cleared, false},
        {2, false, 3, RaceVerdict::FinalLost, true},
        {2, true, 1, RaceVerdict::FinalLost, true},
        {2, false, 4, RaceVerdict::Missed, true},
        {3, false, 1, RaceVerdict::FinalWon, false},
        {3, false, 2, RaceVerdict::FinalLost, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("race " + std::to_string(c.race) + ", place " + std::to_string(c.place) +
                     (c.lostBefore ? ", a race lost before" : ""));
        CareerPlace at{static_cast<std::uint8_t>(c.race), c.lostBefore};
        EXPECT_EQ(career::FinishRace(tables, 0, c.place, at), c.verdict);
        EXPECT_EQ(at.RaceIndex, c.race + 1);
        EXPECT_EQ(at.LostARace, c.lostAfter);
    }
}

// A calendar filled to its last slot has no final after it: a race met there with a race lost
// still ends the career as the final would.
TEST(CareerRules, TheLastSlotCountsAsBeforeTheFinal) {
    data::CalendarTable calendar = data::Calendar();
    for (auto& race : calendar[0]) race = {"a", 1200, 0, 0};
    data::GameTables tables;
    tables.calendar = &calendar;
    CareerPlace at{data::kRacesPerScenario - 1, true};
    EXPECT_EQ(career::FinishRace(tables, 0, 1, at), RaceVerdict::FinalLost);
}

TEST(CareerRules, EachEndingVerdictHasItsOutcome) {
    EXPECT_EQ(career::OutcomeOf(RaceVerdict::Missed), CareerOutcome::GameOver);
    EXPECT_EQ(career::OutcomeOf(RaceVerdict::FinalLost), CareerOutcome::GameEnd);
    EXPECT_EQ(career::OutcomeOf(RaceVerdict::FinalWon), CareerOutcome::Complete);
}

// Every calendar ends in its final, and the scenario's last race before it is judged against
// it: checked on the built-in tables the game plays.
TEST(CareerRules, EveryBuiltInCalendarEndsInItsFinal) {
    const data::GameTables tables;
    for (int s = 0; s < data::kScenarioCount; ++s) {
        int race = 0;
        while (race < data::kRacesPerScenario && !career::IsFinalRace(tables, s, race)) ++race;
        ASSERT_LT(race, data::kRacesPerScenario) << "scenario " << s;
        ASSERT_GT(race, 0) << "scenario " << s;
        CareerPlace at{static_cast<std::uint8_t>(race - 1), true};
        EXPECT_EQ(career::FinishRace(tables, s, 1, at), RaceVerdict::FinalLost) << "scenario " << s;
    }
}

}  // namespace
}  // namespace zarvo
