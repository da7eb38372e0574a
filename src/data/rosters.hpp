// The horses of each scenario: five the player may ride and forty rivals, as horse texts.
#pragma once

#include <array>

#include "data/calendar.hpp"
#include "data/horse_record.hpp"

namespace zarvo::data {

inline constexpr int kRideablePerScenario = 5;
inline constexpr int kRosterRows = 40;
// The most runners a race has, the player's horse among them.
inline constexpr int kMaxRunners = 16;

using RideableTable = std::array<std::array<HorseText, kRideablePerScenario>, kScenarioCount>;
using RosterTable = std::array<std::array<HorseText, kRosterRows>, kScenarioCount>;

// The built-in tables, read where they are.
const RideableTable& RideableHorses();
const RosterTable& Rosters();

}  // namespace zarvo::data
