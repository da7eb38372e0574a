// Placeholder until the game data land; the data files replace this one.
#include "data/calendar.hpp"
#include "data/horse_record.hpp"
#include "data/rosters.hpp"

namespace zarvo::data {

void ParseHorseRecord(HorseRecord&, HorseText) {}
std::string HorseNameOf(HorseText text) { return std::string(text.substr(0, 27)); }
std::string_view StyleName(int) { return ""; }
std::string_view ScenarioName(int) { return ""; }
void FillCalendar(CalendarTable&) {}
void FillJockeys(JockeyTable&) {}
void FillRideableHorses(RideableTable&) {}
void FillRosters(RosterTable&) {}

}  // namespace zarvo::data
