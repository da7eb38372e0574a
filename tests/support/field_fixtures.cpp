/*
 * Builds game tables with predictable horses, riders and races for tests. The constructor fills
 * text lists for one scenario, the setters replace single entries, and Install copies the lists
 * into the tables before handing those to a game. Race settings skip the lists and go straight
 * into the tables. A horse can be given as slash-separated text or as a record, both from the same
 * values.
 */
#include "support/field_fixtures.hpp"

#include <cstdio>

#include "data/calendar.hpp"
#include "data/rosters.hpp"

namespace zarvo::test {

std::string HorseTextOf(const HorseValues& h) {
    char fields[128];
    // Ability is rounded to two decimals here, while RecordOf keeps the value as a float. The
    // closing 14 is the same constant RecordOf puts in Reserved.
    std::snprintf(fields, sizeof fields,
                  "/%d/%02d/%.2f/%04d/%04d/%02d/%02d/%02d/%02d/%02d/%02d/%02d/%02d/14/", h.coat, h.style,
                  h.ability, h.minDistance, h.maxDistance, h.bodyColour, h.bodyPattern, h.bodyPatternColour,
                  h.sleeveColour, h.sleevePattern, h.sleevePatternColour, h.hoodColour, h.nosebandColour);
    return h.name + fields;
}

data::HorseRecord RecordOf(const HorseValues& h) {
    data::HorseRecord r;
    r.Name = h.name;
    r.Coat = static_cast<std::uint8_t>(h.coat);
    r.RunningStyle = static_cast<std::uint8_t>(h.style);
    r.Ability = static_cast<float>(h.ability);
    r.MinDistance = h.minDistance;
    r.MaxDistance = h.maxDistance;
    r.BodyColour = static_cast<std::uint8_t>(h.bodyColour);
    r.BodyPattern = static_cast<std::uint8_t>(h.bodyPattern);
    r.BodyPatternColour = static_cast<std::uint8_t>(h.bodyPatternColour);
    r.SleeveColour = static_cast<std::uint8_t>(h.sleeveColour);
    r.SleevePattern = static_cast<std::uint8_t>(h.sleevePattern);
    r.SleevePatternColour = static_cast<std::uint8_t>(h.sleevePatternColour);
    r.HoodColour = static_cast<std::uint8_t>(h.hoodColour);
    r.NosebandColour = static_cast<std::uint8_t>(h.nosebandColour);
    r.Reserved = 14;
    return r;
}

ScenarioFixture::ScenarioFixture(int scenario_) : scenario(scenario_) {
    for (int row = 0; row < data::kRosterRows; ++row) {
        char name[16];
        // The row number is readable from the name, and ability rises with it: row 7 becomes "R07"
        // with ability 5.07 and coat 1. RowOfName turns such a name back into its row.
        std::snprintf(name, sizeof name, "R%02d", row);
        HorseValues horse;
        horse.name = name;
        horse.ability = 5.00 + row / 100.0;
        horse.coat = row % 6;
        roster.push_back(HorseTextOf(horse));
    }
    for (int k = 0; k < data::kRideablePerScenario; ++k) {
        HorseValues horse;
        horse.name = "P" + std::to_string(k);
        rideable.push_back(HorseTextOf(horse));
    }
    for (int j = 0; j < data::kJockeyCount; ++j) {
        char name[16];
        std::snprintf(name, sizeof name, "J%02d", j);
        riderNames.emplace_back(name);
    }
}

// Changes four fields of the calendar entry; its others keep their values.
void ScenarioFixture::SetRace(int raceIndex, int distance, int clearCondition, int rivalTier) {
    data::RaceEntry& race =
        tables.calendar[static_cast<std::size_t>(scenario)][static_cast<std::size_t>(raceIndex)];
    race.Name = "テスト賞";
    race.Distance = distance;
    race.ClearCondition = static_cast<std::uint8_t>(clearCondition);
    race.RivalTier = static_cast<std::uint8_t>(rivalTier);
}

void ScenarioFixture::SetRosterRow(int row, const HorseValues& horse) {
    // Changes only the list, so the tables see it at the next Install. A row outside the list,
    // negative included, throws std::out_of_range.
    roster.at(static_cast<std::size_t>(row)) = HorseTextOf(horse);
}

void ScenarioFixture::SetRideable(int k, const HorseValues& horse) {
    rideable.at(static_cast<std::size_t>(k)) = HorseTextOf(horse);
}

void ScenarioFixture::Install(Game& game) {
    const auto sc = static_cast<std::size_t>(scenario);
    for (std::size_t row = 0; row < roster.size(); ++row) tables.rosters[sc][row] = roster[row];
    for (std::size_t k = 0; k < rideable.size(); ++k) tables.rideableHorses[sc][k] = rideable[k];
    // Jockeys are not kept per scenario, so this replaces the names for all of them.
    for (std::size_t j = 0; j < riderNames.size(); ++j) tables.jockeys[j].Name = riderNames[j];
    tables.Use(game);
}

// Gives -1 for a name of another shape, such as the rideable "P0"; "R12" gives 1 * 10 + 2 = 12.
int ScenarioFixture::RowOfName(const std::string& name) {
    if (name.size() != 3 || name[0] != 'R') return -1;
    return (name[1] - '0') * 10 + (name[2] - '0');
}

}  // namespace zarvo::test
