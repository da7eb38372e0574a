// Game tables a test may change: copies of the built-in ones that a game reads instead once
// Use has pointed it at them. Keep the object alive, and in place, while the game plays.
#pragma once

#include "core/game.hpp"
#include "data/calendar.hpp"
#include "data/rosters.hpp"

namespace zarvo::test {

struct TestTables {
    data::CalendarTable calendar = data::Calendar();
    data::RosterTable rosters = data::Rosters();
    data::RideableTable rideableHorses = data::RideableHorses();
    data::JockeyTable jockeys = data::Jockeys();

    void Use(Game& game) { game.tables = {&calendar, &rosters, &rideableHorses, &jockeys}; }
    // Every rider alike: "騎手", positioning 100, spurt timing 50.
    void PlainRiders() {
        for (data::Jockey& jockey : jockeys) jockey = {"騎手", 100, 50};
    }
};

}  // namespace zarvo::test
