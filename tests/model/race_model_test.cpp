// The race model on its own: this program links nothing above the data tables, so a rule that
// reaches for the game, the window or SDL stops it linking (and layers.model-alone looks at
// what it holds).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/field_draw.hpp"
#include "model/race_step.hpp"

namespace zarvo {
namespace {

using race::RaceModel;

// The field of a calendar race at the gate, as the race card leaves it.
RaceModel AtTheGate(std::uint64_t seed, int scenario, int raceIndex, int horse, int difficulty) {
    RaceModel m;
    m.random.Seed(seed);
    race::DrawRunners(m.field, m.random, data::GameTables{}, scenario, raceIndex, horse);
    m.difficulty = difficulty;
    return m;
}

// Urging on the whole way, a whip at 500 m to go and another at 250 m, the horse kept straight.
RideCommand Ride(const race::Field& f) {
    const int toGo = f.RaceDistance - f.DistanceRun[f.PlayerSlot];
    RideCommand c;
    c.urge = true;
    if (toGo < 500 && f.SpurtPhase[f.PlayerSlot] == 0) c.whip = Whip::Shoulder;
    if (toGo < 250 && f.SpurtPhase[f.PlayerSlot] == 1) c.whip = Whip::Full;
    return c;
}

// Steps `m` to its end; the ticks it took, or -1 when it has not ended after `most`.
int RunToTheEnd(RaceModel& m, int most) {
    const data::GameTables tables;
    for (int tick = 1; tick <= most; ++tick) {
        m.Step(tables, Ride(m.field));
        if (race::RaceOver(m.field)) return tick;
    }
    return -1;
}

struct Case {
    std::uint64_t seed;
    int scenario;
    int raceIndex;
    int horse;
    int difficulty;
};

class ModelRaceTest : public ::testing::TestWithParam<Case> {};

// From the draw to the line with nothing but the model: every runner crosses the line and gets
// one place, the finishing order naming each once.
TEST_P(ModelRaceTest, EveryRunnerIsPlacedOnce) {
    const Case c = GetParam();
    RaceModel m = AtTheGate(c.seed, c.scenario, c.raceIndex, c.horse, c.difficulty);
    const race::Field& f = m.field;
    ASSERT_GE(f.LastRunner, 7);
    // The slowest ride still covers three metres a tick.
    ASSERT_GT(RunToTheEnd(m, f.RaceDistance / 3 + 100), 0);
    std::vector<int> places;
    for (int i = 0; i <= f.LastRunner; ++i) {
        ASSERT_GT(f.DistanceRun[i], f.RaceDistance) << i;
        ASSERT_EQ(f.FinishOrder[f.Place[i] - 1], i) << i;
        places.push_back(f.Place[i]);
    }
    std::sort(places.begin(), places.end());
    for (int k = 0; k <= f.LastRunner; ++k) EXPECT_EQ(places[static_cast<std::size_t>(k)], k + 1);
}

INSTANTIATE_TEST_SUITE_P(Races, ModelRaceTest,
                         ::testing::Values(Case{3, 0, 0, 0, 0}, Case{5, 2, 4, 3, 1}, Case{9, 5, 2, 1, 2}));

// A copy taken half way runs on by itself: the original does not move, and from the same
// field and generator the copy runs the very race the original then runs.
TEST(RaceModelTest, ACopyRunsOnWithoutTouchingTheOriginal) {
    const data::GameTables tables;
    RaceModel m = AtTheGate(21, 1, 3, 2, 2);
    for (int tick = 0; tick < 150; ++tick) m.Step(tables, Ride(m.field));
    const race::Field halfWay = m.field;
    const auto words = m.random.Words();

    RaceModel copy = m;
    const int copyTicks = RunToTheEnd(copy, 2000);
    ASSERT_GT(copyTicks, 0);
    EXPECT_TRUE(m.field == halfWay);
    EXPECT_EQ(m.random.Words(), words);
    EXPECT_NE(copy.random.Words(), words);

    EXPECT_EQ(RunToTheEnd(m, 2000), copyTicks);
    EXPECT_TRUE(m.field == copy.field);
    EXPECT_EQ(m.random.Words(), copy.random.Words());
}

}  // namespace
}  // namespace zarvo
