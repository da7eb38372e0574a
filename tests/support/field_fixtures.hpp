// Scenario tables made for field-assembly and race-card tests: roster rows that tell which row a
// runner came from, rideable horses and riders with names, in one scenario of a game's tables.
#pragma once

#include <string>
#include <vector>

#include "core/game.hpp"
#include "data/horse_record.hpp"
#include "support/test_tables.hpp"

namespace zarvo::test {

struct HorseValues {
    std::string name = "テスト";
    int coat = 0;
    int style = 10;
    double ability = 5.00;
    int minDistance = 1200;
    int maxDistance = 2400;
    int bodyColour = 0, bodyPattern = 18, bodyPatternColour = 0;
    int sleeveColour = 0, sleevePattern = 18, sleevePatternColour = 0;
    int hoodColour = 14, nosebandColour = 14;
};

// The horse text of these values, in the built-in form ("name/coat/style/ability/min/max/...").
std::string HorseTextOf(const HorseValues& horse);

// A record with the horse's values, without going through the text.
data::HorseRecord RecordOf(const HorseValues& horse);

// Owns the tables and the texts they point into; keep it alive, and in place, as long as the game
// reads them.
class ScenarioFixture {
  public:
    // Roster row r is named "R" + two digits of r, with ability 5.00 + r / 100; rideable horse k
    // is named "P" + k. Riders are named "J" + two digits of their index.
    explicit ScenarioFixture(int scenario = 0);

    // Puts one race into the calendar at `raceIndex` of the fixture's scenario.
    void SetRace(int raceIndex, int distance, int clearCondition, int rivalTier);
    // Replaces roster row `row` or rideable horse `k` (call before Install).
    void SetRosterRow(int row, const HorseValues& horse);
    void SetRideable(int k, const HorseValues& horse);
    // Fills the scenario's roster, rideable horses and the riders from the fixture and points
    // `game` at its tables (the other scenarios are the built-in ones).
    void Install(Game& game);

    // The roster row a runner's name says it came from; -1 for a rideable horse.
    static int RowOfName(const std::string& name);

    int scenario;
    std::vector<std::string> roster;
    std::vector<std::string> rideable;
    std::vector<std::string> riderNames;
    TestTables tables;
};

}  // namespace zarvo::test
