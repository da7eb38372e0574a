/*
 * Runs complete races with mixed fields and checks that they finish properly and can be repeated.
 * RunRace seeds the game's generator, draws the field from it, starts the race and lets the
 * scripted rider take it to the result screen. It checks the final field itself and returns an
 * Outcome, which the tests compare between seeds or measure against the distance. The seed must be
 * set before the field is drawn, because the horses and the race share one generator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "core/race_field.hpp"
#include "race_screen.hpp"
#include "rider/scripted_rider.hpp"

namespace zarvo {
namespace {

// Equality covers the order, the distances and the tick count together, so two races differ as
// soon as one of these does.
struct Outcome {
    std::vector<int> order;
    std::vector<int> distances;
    int ticks = 0;
    bool operator==(const Outcome&) const = default;
};

// A field of mixed horses from a seeded generator, ridden by the scripted rider.
Outcome RunRace(int difficulty, int lastRunner, int distance, std::uint64_t seed) {
    test::RaceScreen r{{.lastRunner = lastRunner, .distance = distance, .playerSlot = lastRunner / 2}};
    GameState& s = r.s;
    race::Field& f = r.f;
    Random& random = r.t.game.random;
    random.Seed(seed);
    s.Difficulty = static_cast<std::uint8_t>(difficulty);
    // The draws come from the same sequence the race goes on to use, so adding or removing one
    // here changes the whole race for a given seed.
    for (int slot = 0; slot <= lastRunner; ++slot) {
        const int minDistance = 1000 + 200 * random.Draw(6);
        test::SetRunner(f, slot, random.Draw(20), 4.6 + 0.8 * random.Next(), minDistance, minDistance + 800);
        f.RunnerJockey[slot] = static_cast<std::int16_t>(slot);
        f.PrefersInside[slot] = random.Next() * 10 >= 9 ? 1 : 0;
        r.tables.jockeys[slot].Positioning = static_cast<std::int16_t>(80 + random.Draw(61));
        r.tables.jockeys[slot].SpurtTiming = static_cast<std::int16_t>(-50 + random.Draw(201));
    }
    // EXPECT is used throughout because the fatal ASSERT macros work only in functions that return
    // void.
    EXPECT_TRUE(r.Start());
    test::RidingStrategy rider;
    Outcome outcome;
    outcome.ticks = test::RideRace(r.t.game, rider);
    for (int k = 0; k <= lastRunner; ++k) outcome.order.push_back(f.FinishOrder[k]);
    for (int slot = 0; slot <= lastRunner; ++slot) outcome.distances.push_back(f.DistanceRun[slot]);

    EXPECT_EQ(s.ScreenMode, ScreenMode::Result);
    EXPECT_EQ(f.FinishedCount, lastRunner + 1);
    std::vector<int> sorted = outcome.order;
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k <= lastRunner; ++k) {
        EXPECT_EQ(sorted[k], k);  // every runner placed once
        // FinishOrder goes from finishing position to slot and Place from slot to a place counted
        // from 1, so each must undo the other.
        EXPECT_EQ(f.Place[f.FinishOrder[k]], k + 1);
        EXPECT_GT(f.DistanceRun[k], distance);
        EXPECT_GE(f.Lane[k], -5);
        EXPECT_LE(f.Lane[k], 160);
        EXPECT_GE(f.StepCarry[k], 0.0);
        EXPECT_LT(f.StepCarry[k], 1.0);
    }
    return outcome;
}

// The parameters are the difficulty and the last slot; a last slot of 7 means eight runners.
class WholeRaceTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(WholeRaceTest, EveryRunnerIsPlacedAndTheSameSeedRunsTheSameRace) {
    const auto [difficulty, lastRunner] = GetParam();
    const Outcome first = RunRace(difficulty, lastRunner, 2400, 77);
    const Outcome again = RunRace(difficulty, lastRunner, 2400, 77);
    EXPECT_EQ(first, again);
}

INSTANTIATE_TEST_SUITE_P(DifficultiesAndFields, WholeRaceTest,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(7, 15)));

TEST(WholeRaceSeedTest, AnotherSeedRunsAnotherRace) {
    EXPECT_NE(RunRace(2, 11, 2000, 77), RunRace(2, 11, 2000, 78));
}

TEST(WholeRaceDistanceTest, ShortAndLongRacesFinishToo) {
    for (const int distance : {1200, 1600, 1800, 3200}) {
        const Outcome outcome = RunRace(1, 13, distance, 5);
        // A lower bound against a race that ends too soon: 1200 metres must take more than 100
        // ticks.
        EXPECT_GT(outcome.ticks, distance / 12) << distance;
    }
}

}  // namespace
}  // namespace zarvo
