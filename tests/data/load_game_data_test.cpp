/*
 * Checks what loading leaves in a game: random numbers seeded from the platform clock, surfaces of
 * fixed widths, and table pointers that lead to the built-in data itself and not to copies.
 */
#include "app/load_game_data.hpp"

#include <gtest/gtest.h>

#include "data/calendar.hpp"
#include "data/rosters.hpp"
#include "support/test_game.hpp"

namespace zarvo::data {
namespace {

TEST(LoadGameData, SeedsFromTheClockAndCreatesTheSurfaces) {
    test::TestGame test;
    test.platform.now = 123456;
    LoadGameData(test.game);
    const GameState& state = test.game.state;

    // A second generator seeded with the same clock value must give the same first five numbers,
    // so loading may not draw from the game's generator after seeding it.
    Random expected;
    expected.Seed(123456);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(test.game.random.Next(), expected.Next());

    EXPECT_EQ(state.SheetSurface.Width(), 42 * 17);
    EXPECT_EQ(state.BackSurface.Width(), 489);
    EXPECT_EQ(state.GateSurface.Width(), 88);
}

TEST(GameTables, AGameReadsTheBuiltInTablesWhereTheyAre) {
    test::TestGame test;
    const GameTables& tables = test.game.tables;
    EXPECT_EQ(tables.calendar, &Calendar());
    EXPECT_EQ(tables.rosters, &Rosters());
    EXPECT_EQ(tables.rideableHorses, &RideableHorses());
    EXPECT_EQ(tables.jockeys, &Jockeys());
    EXPECT_EQ(&tables.Race(5, 3), &Calendar()[5][3]);
    EXPECT_EQ(tables.Race(5, 3).ClearCondition, kFinalRace);
    EXPECT_EQ(tables.RosterRow(5, 39).data(), Rosters()[5][39].data());
    EXPECT_EQ(tables.Rideable(4, 2).data(), RideableHorses()[4][2].data());
    EXPECT_EQ(&tables.Rider(29), &Jockeys()[29]);
}

}  // namespace
}  // namespace zarvo::data
