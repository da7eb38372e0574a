#include "app/load_game_data.hpp"

#include <gtest/gtest.h>

#include "support/test_game.hpp"

namespace zarvo::data {
namespace {

TEST(LoadGameData, SeedsFromTheClockCreatesTheSurfacesAndFillsEveryTable) {
    test::TestGame test;
    test.platform.now = 123456;
    LoadGameData(test.game);
    const GameState& state = test.game.state;

    Random expected;
    expected.Seed(123456);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(test.game.random.Next(), expected.Next());

    EXPECT_EQ(state.SheetSurface.Width(), 42 * 17);
    EXPECT_EQ(state.BackSurface.Width(), 489);
    EXPECT_EQ(state.GateSurface.Width(), 88);

    CalendarTable calendar{};
    FillCalendar(calendar);
    JockeyTable jockeys{};
    FillJockeys(jockeys);
    RideableTable rideable{};
    FillRideableHorses(rideable);
    RosterTable rosters{};
    FillRosters(rosters);
    EXPECT_EQ(state.Calendar, calendar);
    EXPECT_FALSE(state.Calendar[5][3].Name.empty());
    EXPECT_EQ(state.RideableHorses, rideable);
    EXPECT_EQ(state.Rosters, rosters);
    EXPECT_FALSE(state.Rosters[5][39].empty());
    EXPECT_EQ(state.Jockeys, jockeys);
    EXPECT_FALSE(state.Jockeys[29].Name.empty());
}

}  // namespace
}  // namespace zarvo::data
