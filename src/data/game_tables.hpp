// The tables a game plays with: the built-in calendar, horses and riders, read where they are.
// A test may point a game at tables of its own to set up a case the built-in ones lack.
#pragma once

#include <cstddef>

#include "data/calendar.hpp"
#include "data/horse_record.hpp"
#include "data/rosters.hpp"

namespace zarvo::data {

struct GameTables {
    const CalendarTable* calendar = &Calendar();
    const RosterTable* rosters = &Rosters();
    const RideableTable* rideableHorses = &RideableHorses();
    const JockeyTable* jockeys = &Jockeys();

    const RaceEntry& Race(int scenario, int raceIndex) const {
        return (*calendar)[Index(scenario)][Index(raceIndex)];
    }
    HorseText RosterRow(int scenario, int row) const { return (*rosters)[Index(scenario)][Index(row)]; }
    HorseText Rideable(int scenario, int k) const { return (*rideableHorses)[Index(scenario)][Index(k)]; }
    const Jockey& Rider(int index) const { return (*jockeys)[Index(index)]; }

  private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
};

}  // namespace zarvo::data
