/*
 * Assembles race fields from a fixture scenario and checks who runs, from which gate, with which
 * rider and in what starting state. A test builds an Assembly, edits its fixture if needed, calls
 * Race for distance, clear condition and tier, then Run, and reads the race::Field. Clear
 * condition 255 gives the final race of eight; the other values used here ask for 12 to 16
 * runners. Draws come from game.random, either seeded, so that a failure repeats, or scripted to
 * known values. Slots count from 0 and LastRunner is the highest in use, so loops include it.
 */
#include "prep/field_assembly.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <stdexcept>

#include "core/game.hpp"
#include "core/race_field.hpp"
#include "platform/fake_platform.hpp"
#include "prep/runner_identity.hpp"
#include "prep/surfaces.hpp"
#include "present/primitives.hpp"
#include "present/resources.hpp"
#include "support/field_fixtures.hpp"

namespace zarvo {
namespace {

using test::HorseValues;
using test::ScenarioFixture;

// A game with the fixture's scenario 0 installed and race 0 set; no surfaces unless asked for,
// so that thousands of assemblies stay quick.
struct Assembly {
    explicit Assembly(std::uint64_t seed) {
        game.random.Seed(seed);
        fixture.Install(game);
    }
    // Fixture edits such as SetRosterRow or SetRideable go before this call: the constructor
    // installed the scenario without them, and the Install here is the one that follows them.
    void Race(int distance, int clearCondition, int tier) {
        fixture.SetRace(0, distance, clearCondition, tier);
        fixture.Install(game);
        game.state.SelectedScenario = 0;
        game.state.RaceIndex = 0;
    }
    void Run() { prep::AssembleField(game); }
    GameState& s() { return game.state; }
    race::Field& f() { return race::FieldOf(game); }

    // Declared before game, which is constructed from it: members are built in this order and
    // destroyed in reverse, so the platform outlives the game.
    platform::FakePlatform platform;
    Game game{platform};
    ScenarioFixture fixture{0};
};

// Turns the rivals' names back into roster rows, in slot order. The player's slot is left out, so
// the result has LastRunner entries: 7 in a field of eight.
std::vector<int> RivalRows(const race::Field& f) {
    std::vector<int> rows;
    for (int slot = 0; slot <= f.LastRunner; ++slot) {
        if (slot == f.PlayerSlot) continue;
        rows.push_back(ScenarioFixture::RowOfName(f.Runners[static_cast<std::size_t>(slot)].Name));
    }
    return rows;
}

TEST(FieldAssembly, FinalRaceRunsEightFromTheTopRows) {
    Assembly a(1);
    a.Race(2400, 255, 0);
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        a.game.random.Seed(seed);
        a.Run();
        ASSERT_EQ(a.f().LastRunner, 7);
        const std::vector<int> rows = RivalRows(a.f());
        ASSERT_EQ(rows.size(), 7u);
        for (int row : rows) ASSERT_TRUE(row >= 0 && row <= 9) << row;
        ASSERT_EQ(std::set<int>(rows.begin(), rows.end()).size(), rows.size()) << "seed " << seed;
        ASSERT_EQ(a.f().Runners[a.f().PlayerSlot].Name, "P0");
    }
}

// A generator that gives nothing but 0 (the fixed point a damaged replay once restored) used to
// redraw a taken row for ever: the field still fills, with distinct rows and riders, in a
// bounded number of draws.
TEST(FieldAssembly, AGeneratorStuckOnOneValueStillFillsTheField) {
    Assembly a(1);
    a.Race(1600, 1, 2);
    // The script must hold far more zeros than a field needs, since a leftover is the sign that
    // redrawing ended. The first zero sets the runner count to 12, hence LastRunner 11 below.
    constexpr int kZeros = 100000;
    for (int k = 0; k < kZeros; ++k) a.game.random.Script({0.0});
    a.Run();
    EXPECT_GT(a.game.random.ScriptLeft(), 0u) << "the redraws ate every draw given";
    const race::Field& f = a.f();
    ASSERT_EQ(f.LastRunner, 11);
    const std::vector<int> rows = RivalRows(f);
    EXPECT_EQ(std::set<int>(rows.begin(), rows.end()).size(), rows.size());
    std::set<int> riders;
    for (int slot = 0; slot <= f.LastRunner; ++slot)
        riders.insert(f.RunnerJockey[static_cast<std::size_t>(slot)]);
    EXPECT_EQ(riders.size(), 12u);
}

struct TierCase {
    int tier;
    int firstRow;
    int lastRow;
};

class OrdinaryRace : public ::testing::TestWithParam<TierCase> {};

// The player counts among the 12 to 16 runners, so LastRunner lies between 11 and 15 and equals
// the number of rivals. The player's slot has a rider too, distinct from the others.
TEST_P(OrdinaryRace, RunsTwelveToSixteenDistinctRivalsOfItsTierWithDistinctRiders) {
    const TierCase c = GetParam();
    std::set<int> counts;
    std::set<int> rowsSeen;
    Assembly a(1);
    a.Race(2000, 1, c.tier);
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        a.game.random.Seed(seed);
        a.Run();
        const race::Field& f = a.f();
        ASSERT_GE(f.LastRunner, 11);
        ASSERT_LE(f.LastRunner, 15);
        counts.insert(f.LastRunner);
        const std::vector<int> rows = RivalRows(f);
        for (int row : rows) {
            ASSERT_TRUE(row >= c.firstRow && row <= c.lastRow) << row;
            rowsSeen.insert(row);
        }
        ASSERT_EQ(std::set<int>(rows.begin(), rows.end()).size(), rows.size());
        std::set<int> riders;
        for (int slot = 0; slot <= f.LastRunner; ++slot) {
            const int rider = f.RunnerJockey[static_cast<std::size_t>(slot)];
            ASSERT_TRUE(rider >= 0 && rider < 30);
            riders.insert(rider);
        }
        ASSERT_EQ(static_cast<int>(riders.size()), f.LastRunner + 1);
    }
    // The rounds together must show the whole spread: five field sizes, and 39 - 10 + 1 = 30 rows
    // for tier 1 or 20 for tier 2. A row range cut short would pass the bounds checks above and
    // fail here.
    EXPECT_EQ(counts, (std::set<int>{11, 12, 13, 14, 15}));
    EXPECT_EQ(static_cast<int>(rowsSeen.size()), c.lastRow - c.firstRow + 1);
}

INSTANTIATE_TEST_SUITE_P(Tiers, OrdinaryRace, ::testing::Values(TierCase{1, 10, 39}, TierCase{2, 20, 39}));

TEST(FieldAssembly, PopularityFollowsAbilityWithTiesBySlot) {
    Assembly a(7);
    // Only three abilities among forty rows, so ties are everywhere.
    for (int row = 0; row < 40; ++row) {
        HorseValues horse;
        horse.name = "R" + std::string(row < 10 ? "0" : "") + std::to_string(row);
        horse.ability = 5.00 + (row % 3) / 100.0;
        a.fixture.SetRosterRow(row, horse);
    }
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        a.game.random.Seed(seed);
        a.Race(1600, 0, 1);
        a.Run();
        const race::Field& f = a.f();
        std::vector<int> order(f.PopularityOrder.begin(), f.PopularityOrder.begin() + f.LastRunner + 1);
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (int k = 0; k <= f.LastRunner; ++k) ASSERT_EQ(sorted[static_cast<std::size_t>(k)], k);
        // Comparing neighbours is enough to order the whole list. A tie must put the lower slot
        // first: slots 3 and 8, both at 5.01, rank 3 before 8. Speed stands for ability because
        // assembly starts it at that value.
        for (std::size_t k = 0; k + 1 < order.size(); ++k) {
            const double ahead = f.Speed[static_cast<std::size_t>(order[k])];
            const double behind = f.Speed[static_cast<std::size_t>(order[k + 1])];
            ASSERT_TRUE(ahead > behind || (ahead == behind && order[k] < order[k + 1]))
                << "rank " << k + 1 << " slot " << order[k] << " before slot " << order[k + 1];
        }
    }
}

TEST(FieldAssembly, EqualAbilitiesKeepGateOrder) {
    Assembly a(3);
    for (int row = 0; row < 40; ++row) {
        HorseValues horse;
        horse.name = "R" + std::string(row < 10 ? "0" : "") + std::to_string(row);
        a.fixture.SetRosterRow(row, horse);  // all 5.00, like the player's horse
    }
    a.Race(1600, 0, 1);
    a.game.random.Script({0.0});  // 12 runners
    a.Run();
    ASSERT_EQ(a.f().LastRunner, 11);
    for (int k = 0; k <= 11; ++k) EXPECT_EQ(a.f().PopularityOrder[static_cast<std::size_t>(k)], k);
}

// Every draw in its place: runner count, rivals with a redraw, the player's gate, then per slot
// a rider (with a redraw) and the side preference.
TEST(FieldAssembly, DrawsInItsFixedOrder) {
    Assembly a(1);
    a.Race(1600, 0, 1);
    // Aims at the middle of a row's share of [0, 1), so rounding cannot tip it into the next row:
    // row 12 gives 2.5 / 30, about 0.083, which falls in the third of the thirty shares. riderDraw
    // does the same for riders 0 to 29.
    auto rowDraw = [](int row) { return (row - 10 + 0.5) / 30.0; };
    auto riderDraw = [](int rider) { return (rider + 0.5) / 30.0; };
    a.game.random.Script({0.0});  // 12 runners
    // A row is drawn for all twelve slots before the player's gate is known. Row 20, drawn for
    // slot 5, then gives way to the player's horse, which is why P0 is expected there.
    const std::array<int, 12> rows = {10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 39};
    for (std::size_t slot = 0; slot < rows.size(); ++slot) {
        if (slot == 1) a.game.random.Script({rowDraw(10)});  // taken by slot 0: drawn again
        a.game.random.Script({rowDraw(rows[slot])});
    }
    a.game.random.Script({(5 + 0.5) / 12.0});  // the player's gate: slot 5
    const std::array<int, 12> riders = {29, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // The values lie around the turning point of the side preference: 0.85 gives 0, while 0.9,
    // 0.95 and 0.99 give 1.
    const std::array<double, 12> sides = {0.95, 0.85, 0.9, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.99};
    for (std::size_t slot = 0; slot < riders.size(); ++slot) {
        if (slot == 2) a.game.random.Script({riderDraw(29), riderDraw(0)});  // both taken already
        a.game.random.Script({riderDraw(riders[slot]), sides[slot]});
    }
    a.Run();
    const race::Field& f = a.f();
    // The script holds 41 draws: 1 for the count, 13 for rows, 1 for the gate and 26 for riders
    // and sides. None may be left, and an extra draw on the way would shift later values onto
    // other slots.
    EXPECT_EQ(a.game.random.ScriptLeft(), 0u);
    ASSERT_EQ(f.LastRunner, 11);
    ASSERT_EQ(f.PlayerSlot, 5);
    for (std::size_t slot = 0; slot < 12; ++slot) {
        if (slot == 5) {
            EXPECT_EQ(f.Runners[slot].Name, "P0");
        } else {
            EXPECT_EQ(ScenarioFixture::RowOfName(f.Runners[slot].Name), rows[slot]) << "slot " << slot;
        }
        EXPECT_EQ(f.RunnerJockey[slot], riders[slot]) << "slot " << slot;
    }
    const std::array<int, 12> inside = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    for (std::size_t slot = 0; slot < 12; ++slot) EXPECT_EQ(f.PrefersInside[slot], inside[slot]) << slot;
}

// One race and horse with the expected hold distance and fade point. The examples fit hold = 40 *
// style and fade = distance - 10 * (19 - style) - the distance outside the horse's range, but not
// below hold. For 1200 with range 1600 to 2400 and style 0 that is 1200 - 190 - 400 = 610; for
// 1000 with range 2000 to 3200 and style 19 it is 0, raised to 760.
struct FadeCase {
    int distance;
    int minDistance;
    int maxDistance;
    int style;
    int hold;
    int fade;
};

class FadePointOf : public ::testing::TestWithParam<FadeCase> {};

TEST_P(FadePointOf, ThePlayersHorse) {
    const FadeCase c = GetParam();
    Assembly a(11);
    HorseValues horse;
    horse.name = "P0";
    horse.minDistance = c.minDistance;
    horse.maxDistance = c.maxDistance;
    horse.style = c.style;
    a.fixture.SetRideable(0, horse);
    a.Race(c.distance, 255, 0);
    a.Run();
    const race::Field& f = a.f();
    EXPECT_EQ(f.RaceDistance, c.distance);
    EXPECT_EQ(f.HoldDistance[f.PlayerSlot], c.hold);
    EXPECT_EQ(f.FadePoint[f.PlayerSlot], c.fade);
    EXPECT_EQ(f.RunnerStyle[f.PlayerSlot], c.style);
    for (int slot = 0; slot <= f.LastRunner; ++slot) {
        EXPECT_GE(f.FadePoint[static_cast<std::size_t>(slot)],
                  f.HoldDistance[static_cast<std::size_t>(slot)]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, FadePointOf,
    ::testing::Values(FadeCase{1200, 1000, 1400, 19, 760, 1200}, FadeCase{2000, 1400, 1800, 19, 760, 1800},
                      FadeCase{1200, 1600, 2400, 0, 0, 610}, FadeCase{1000, 2000, 3200, 19, 760, 760},
                      FadeCase{1850, 1400, 2400, 2, 80, 1680},
                      // At either bound the race counts as inside the range.
                      FadeCase{1400, 1400, 2400, 10, 400, 1310}, FadeCase{2400, 1400, 2400, 10, 400, 2310}));

class CourseSectionOf : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(CourseSectionOf, Distance) {
    Assembly a(5);
    a.Race(GetParam().first, 255, 0);
    // 99 is none of the expected sections, so a Run that left the value alone would be noticed
    // even where 0 is expected.
    a.f().CourseSection = 99;
    a.Run();
    EXPECT_EQ(a.f().CourseSection, GetParam().second);
}

// The pairs 1400 and 1401, 1600 and 1601, 2000 and 2001 stand on both sides of a change of section
// and fix the upper bounds as inclusive.
INSTANTIATE_TEST_SUITE_P(Distances, CourseSectionOf,
                         ::testing::Values(std::pair{1000, 0}, std::pair{1200, 0}, std::pair{1400, 0},
                                           std::pair{1401, 3}, std::pair{1600, 3}, std::pair{1601, 5},
                                           std::pair{1800, 5}, std::pair{1850, 5}, std::pair{2000, 5},
                                           std::pair{2001, 7}, std::pair{2200, 7}, std::pair{2500, 7},
                                           std::pair{3200, 7}, std::pair{3600, 7}));

TEST(FieldAssembly, ThePlayersGateIsUniform) {
    Assembly a(2024);
    a.Race(2400, 255, 0);
    std::array<int, 8> count{};
    constexpr int kFields = 4000;
    // The generator is seeded once and runs on through the 4000 fields; reseeding with the same
    // number in the loop would repeat one gate. The tolerance of 90 is a little over four standard
    // deviations.
    for (int i = 0; i < kFields; ++i) {
        a.Run();
        ++count[a.f().PlayerSlot];
    }
    for (int slot = 0; slot < 8; ++slot) {
        // 500 expected, standard deviation about 21.
        EXPECT_NEAR(count[static_cast<std::size_t>(slot)], kFields / 8, 90) << "slot " << slot;
    }
}

TEST(FieldAssembly, ResetsTheRaceStateButNotTheCarryNorHigherSlots) {
    Assembly a(9);
    a.Race(2000, 255, 0);
    race::Field& f = a.f();
    // All 16 slots get values that differ from the expected starting ones, so a skipped reset
    // cannot pass by chance. StepCarry differs from slot to slot, so a carry moved to another slot
    // shows as well.
    for (std::size_t i = 0; i < 16; ++i) {
        f.StepCarry[i] = 0.25 + static_cast<double>(i);
        f.DistanceRun[i] = 1234;
        f.Place[i] = 3;
        f.SpurtPhase[i] = 2;
        f.RideState[i] = race::Ride::Whip;
        f.AnimFrame[i] = 3;
        f.ChaseGap[i] = 50;
        f.FinishOrder[i] = 7;
        f.Stamina[i] = 12.5;
        f.StaminaSnapshot[i] = 40;
        f.BlockedTimer[i] = 9;
    }
    f.Runners[15].Name = "left over";
    f.FinishedCount = 8;
    f.Leader = 6;
    a.Run();
    ASSERT_EQ(f.LastRunner, 7);
    EXPECT_EQ(f.Runners[15].Name, "left over");
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(f.StepCarry[i], 0.25 + static_cast<double>(i));
    for (std::size_t i = 0; i <= 7; ++i) {
        EXPECT_EQ(f.DistanceRun[i], 0);
        EXPECT_EQ(f.Place[i], 0);
        EXPECT_EQ(f.SpurtPhase[i], 0);
        EXPECT_EQ(f.RideState[i], race::Ride::OwnPace);
        EXPECT_EQ(f.AnimFrame[i], 0);
        EXPECT_EQ(f.ChaseGap[i], 0);
        EXPECT_EQ(f.FinishOrder[i], 0);
        EXPECT_EQ(f.Stamina[i], 100.0);
        EXPECT_EQ(f.StaminaSnapshot[i], -1);
        EXPECT_EQ(f.BlockedTimer[i], 0);
        EXPECT_EQ(f.Lane[i], 10 * static_cast<int>(i));
        EXPECT_EQ(f.Speed[i], static_cast<double>(f.Runners[i].Ability));
        EXPECT_EQ(f.RunnerStyle[i], f.Runners[i].RunningStyle);
    }
    EXPECT_EQ(f.FinishedCount, 0);
    EXPECT_EQ(f.Leader, 0);
}

TEST(FieldAssembly, ComposesTheSheetOfTheNewField) {
    Assembly a(4);
    present::LoadResourcePictures(a.game.window);
    CreateSurfaces(a.s(), a.game.window);
    // Filled before Run, so a cell that is not painted shows this colour rather than a bracket's.
    a.s().SheetSurface.Fill(present::MakeRgb(1, 2, 3));
    a.Race(1600, 0, 1);
    a.game.random.Script({0.0});  // 12 runners: slots 4 and 5 share the yellow bracket
    a.Run();
    // The cap of frame 0 sits at (14 + 9, 2 + 1) in the cell.
    for (int slot : {0, 4, 5, 11}) {
        // Runner cells are 42 pixels wide and start at the sheet's second column: slot 4 has its
        // cap at x 42 * 5 + 23 = 233.
        EXPECT_EQ(a.s().SheetSurface.Pixel(42 * (slot + 1) + 23, 3),
                  prep::BracketColour(prep::BracketOf(slot, 11)))
            << "slot " << slot;
    }
    EXPECT_EQ(a.s().SheetSurface.Pixel(42 * 5 + 23, 3), present::MakeRgb(255, 255, 0));
}

// Tier 0 offers rows 0 to 9, enough for the final race's eight runners but not for the ordinary
// field that clear condition 0 asks for. Run must throw instead of searching on.
TEST(FieldAssembly, ATierTooSmallForTheFieldIsRefused) {
    // Redrawing could never fill twelve gates from ten rows.
    Assembly a(1);
    a.Race(1600, 0, 0);
    EXPECT_THROW(a.Run(), std::logic_error);
}

}  // namespace
}  // namespace zarvo
