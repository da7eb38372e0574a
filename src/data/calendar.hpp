// Scenarios, their race calendars and the rival riders.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zarvo::data {

inline constexpr int kScenarioCount = 6;
inline constexpr int kWorldChallenge = 5;  // the last scenario, open once the other five are cleared
inline constexpr int kRacesPerScenario = 10;
inline constexpr int kJockeyCount = 30;
inline constexpr std::uint8_t kFinalRace = 255;

struct RaceEntry {
    std::string_view Name;
    std::int32_t Distance = 0;
    std::uint8_t ClearCondition = 0;  // 0 win, 1 first two, 2 first three, 255 the final race
    std::uint8_t RivalTier = 0;       // 0 rows 0..9, 1 rows 10..39, 2 rows 20..39
    bool operator==(const RaceEntry&) const = default;
};

struct Jockey {
    std::string_view Name;
    std::int16_t Positioning = 0;
    std::int16_t SpurtTiming = 0;
    bool operator==(const Jockey&) const = default;
};

using CalendarTable = std::array<std::array<RaceEntry, kRacesPerScenario>, kScenarioCount>;
using JockeyTable = std::array<Jockey, kJockeyCount>;

// "短距離路線", "中距離路線", "長距離路線", "クラシック", "牝馬路線", "世界挑戦".
std::string_view ScenarioName(int scenario);

// The race card's and the result screen's line for a clear condition; empty for the final race.
std::string_view ClearConditionLine(std::uint8_t clearCondition);

// The built-in tables, read where they are. A slot after a scenario's final race is empty.
const CalendarTable& Calendar();
const JockeyTable& Jockeys();

}  // namespace zarvo::data
