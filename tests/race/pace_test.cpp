/*
 * Checks the pace arithmetic of a single runner on a bare race field, with no game or window
 * behind it. Most cases set up slots 0 and 1, call PaceStep for slot 1 and read back the whole
 * steps returned, the fraction left in StepCarry and the changes to stamina, speed and fade point.
 * As the carry starts at zero, steps plus carry give the exact pace of that tick. The last two
 * tests call ApplyWhip directly, which changes speed, stamina, snapshot and spurt phase without
 * taking a step.
 */
#include <gtest/gtest.h>

#include "core/race_field.hpp"
#include "model/race_rules.hpp"
#include "support/race_field.hpp"

namespace zarvo {
namespace {

using race::PaceStep;

// Slot 1 runs; slot 0 is the leader, placed where the case needs it.
class PaceTest : public ::testing::Test {
  protected:
    // Loops over cases call this again so that the carry and the stamina spent in one case do not
    // leak into the next. The runner gets style 10 and speed 5, and the fade point at 2000 leaves
    // any case that stays at or short of it unfaded.
    void SetUp() override {
        test::SetUpField(f, {.lastRunner = 1, .distance = 3000});
        test::SetRunner(f, 1, 10, 5.0);
        f.FadePoint[1] = 2000;
        f.Leader = 0;
    }
    // Two things are set at once: the difference becomes the chase gap, and the leader's own
    // distance decides whether the field is held back.
    void Place(int runner, int leader) {
        f.DistanceRun[1] = runner;
        f.DistanceRun[0] = leader;
    }
    race::Field f;
};

TEST_F(PaceTest, AChaserTakesTheWholeStepsAndCarriesTheFractionToTheNextTick) {
    Place(600, 650);
    f.Speed[1] = 5.1;
    f.StepCarry[1] = 0.4;
    f.Stamina[1] = 80;
    f.RideState[1] = race::Ride::LightUrge;
    // 5.1 of speed, 0.25 for the light urge and 0.4 carried in make 5.75: five steps now, 0.75
    // kept.
    EXPECT_EQ(PaceStep(f, 1), 5);
    EXPECT_DOUBLE_EQ(f.Stamina[1], 79.75);
    EXPECT_EQ(f.ChaseGap[1], 50);
    EXPECT_NEAR(f.StepCarry[1], 0.75, 1e-12);
    EXPECT_EQ(f.AnimFrame[1], 1);
}

TEST_F(PaceTest, RideStatesCostTheirBonusAndAWhipBeforeTheSnapshotSlowsATouch) {
    struct Case {
        int rideState;
        int snapshot;
        double carry;  // speed 5 plus the bonus
    };
    // A whip's bonus is the snapshot over 100, and the shoulder whip's is three quarters of that:
    // 80 gives 0.8 and 0.6. With the snapshot still at -1 the same sum turns negative, -0.01 and
    // -0.0075.
    for (const Case c : {Case{0, -1, 5.0}, Case{1, -1, 5.25}, Case{2, -1, 5.5}, Case{3, -1, 4.9925},
                         Case{4, -1, 4.99}, Case{3, 80, 5.6}, Case{4, 80, 5.8}}) {
        SetUp();
        Place(600, 650);
        f.RideState[1] = race::Ride{c.rideState};
        f.StaminaSnapshot[1] = c.snapshot;
        const int n = PaceStep(f, 1);
        EXPECT_NEAR(n + f.StepCarry[1], c.carry, 1e-9) << c.rideState << " " << c.snapshot;
        // Stamina pays exactly what the pace gained, so a negative bonus gives a little back.
        EXPECT_NEAR(f.Stamina[1], 100 - (c.carry - 5.0), 1e-9);
    }
}

TEST_F(PaceTest, TheChaseGapIsCappedAndFrozenOnceSpurting) {
    Place(100, 1000);
    PaceStep(f, 1);
    EXPECT_EQ(f.ChaseGap[1], 110);  // 10 x (style + 1)
    // Worked out afresh, the gap to a leader at 150 would be 50 at most, so 110 can only be the
    // value kept from before the spurt.
    f.SpurtPhase[1] = 1;
    f.DistanceRun[0] = 150;
    PaceStep(f, 1);
    EXPECT_EQ(f.ChaseGap[1], 110);
}

TEST_F(PaceTest, TheSpurtAddsItsBonusAndDrainsTwoOrFourATick) {
    for (const int phase : {1, 2}) {
        SetUp();
        Place(1500, 1600);
        f.SpurtPhase[1] = phase;
        // The runners are 100 apart, yet the stored 50 is what enters the sum. Phase 1 gives 100 /
        // 200 = 0.5 and phase 2 gives 100 / 100 = 1.
        f.ChaseGap[1] = 50;
        const int n = PaceStep(f, 1);
        // (5 x 10 + 50) / (100 x (3 - phase)) metres on top of the pace.
        EXPECT_NEAR(n + f.StepCarry[1], 5.0 + 100.0 / (100.0 * (3 - phase)), 1e-12);
        EXPECT_DOUBLE_EQ(f.Stamina[1], 100 - 2 * phase);
    }
}

TEST_F(PaceTest, HeldBackWhileTheLeaderIsShortOfTheHoldDistance) {
    struct Case {
        int leader;
        double pace;
    };
    // Hold distance 400: half pace near the gate, full pace past it; at the gate itself full pace.
    for (const Case c : {Case{0, 5.0}, Case{100, 3.125}, Case{200, 3.75}, Case{400, 5.0}, Case{401, 5.0}}) {
        SetUp();
        Place(0, c.leader);
        const int n = PaceStep(f, 1);
        EXPECT_NEAR(n + f.StepCarry[1], c.pace, 1e-12) << c.leader;
    }
}

TEST_F(PaceTest, ThePaceFadesPastTheFadePointWithAFloorOfThree) {
    struct Case {
        int past;
        double pace;
    };
    // One metre of pace goes for every 200 past the fade point; 800 past would leave 1, but the
    // floor holds it at 3.
    for (const Case c : {Case{0, 5.0}, Case{200, 4.0}, Case{400, 3.0}, Case{800, 3.0}}) {
        SetUp();
        Place(2000 + c.past, 2900);
        const int n = PaceStep(f, 1);
        EXPECT_NEAR(n + f.StepCarry[1], c.pace, 1e-12) << c.past;
    }
}

TEST_F(PaceTest, StaminaBelowOneExhaustsTheHorseAndBringsTheFadePointBack) {
    Place(900, 1000);
    f.Stamina[1] = 1.05;
    f.RideState[1] = race::Ride::LightUrge;  // drains 0.25, leaving 0.8
    PaceStep(f, 1);
    EXPECT_EQ(f.Stamina[1], 0.0);
    EXPECT_EQ(f.FadePoint[1], 900);
    EXPECT_DOUBLE_EQ(f.Speed[1], 5.0);  // the leader is past the hold distance
}

// At 0.9 the stamina is below one before the step. The held pace, 5 x 0.625 = 3.125, is then
// written into Speed itself instead of lasting one tick.
TEST_F(PaceTest, ExhaustionWhileHeldBackMakesTheHeldPacePermanent) {
    Place(50, 100);
    f.Stamina[1] = 0.9;
    PaceStep(f, 1);
    EXPECT_EQ(f.Stamina[1], 0.0);
    EXPECT_DOUBLE_EQ(f.Speed[1], 5.0 * (0.5 + 0.5 * 100 / 400.0));
}

TEST_F(PaceTest, AnExhaustedHorseFadesAtHalfTheRateAndIgnoresItsRideState) {
    struct Case {
        int past;
        double pace;
    };
    // One metre goes per 400 here: 500 past costs 1.25, and 1500 past would cost 3.75 but stops at
    // the floor. No urge bonus appears in either pace.
    for (const Case c : {Case{500, 3.75}, Case{1500, 3.0}}) {
        SetUp();
        f.Stamina[1] = 0;
        f.RideState[1] = race::Ride::StrongUrge;
        f.FadePoint[1] = 1000;
        Place(1000 + c.past, 2900);
        const int n = PaceStep(f, 1);
        EXPECT_NEAR(n + f.StepCarry[1], c.pace, 1e-12) << c.past;
        EXPECT_EQ(f.Stamina[1], 0.0);
    }
}

TEST_F(PaceTest, InABendTheOutsideRunsFurther) {
    struct Case {
        int section;
        int lane;
        double pace;
    };
    // Only the even sections slow the outer lanes. At speed 10, lane 160 loses 1.6, and lane -5,
    // inside the rail line, gains 0.05.
    for (const Case c : {Case{2, 0, 10.0}, Case{4, 100, 9.0}, Case{6, 160, 8.4}, Case{6, -5, 10.05},
                         Case{1, 160, 10.0}, Case{3, 160, 10.0}, Case{7, 100, 10.0}}) {
        SetUp();
        f.Speed[1] = 10.0;
        f.CourseSection = static_cast<std::uint8_t>(c.section);
        f.Lane[1] = c.lane;
        Place(600, 650);
        const int n = PaceStep(f, 1);
        EXPECT_NEAR(n + f.StepCarry[1], c.pace, 1e-9) << c.section << " " << c.lane;
    }
}

TEST_F(PaceTest, TheCarryAccumulatesAcrossTicks) {
    Place(600, 650);
    f.Speed[1] = 2.5;
    EXPECT_EQ(PaceStep(f, 1), 2);
    EXPECT_EQ(PaceStep(f, 1), 3);
    EXPECT_EQ(PaceStep(f, 1), 2);
    EXPECT_EQ(PaceStep(f, 1), 3);
}

TEST(WhipTest, TheShoulderWhipOnceThenTheWhipOnce) {
    race::Field f;
    test::SetUpField(f, {.lastRunner = 1, .distance = 3000});
    f.DistanceRun[0] = 1000;
    f.DistanceRun[1] = 600;
    f.Leader = 0;
    f.Stamina[1] = 70.5;
    race::ApplyWhip(f, 1, race::Ride::ShoulderWhip);
    EXPECT_EQ(f.StaminaSnapshot[1], 70);  // halves go to even
    // The gap to the leader over 200 is added to the speed, 5 + 400 / 200, and each new phase adds
    // 50 stamina. The later full whip adds stamina but no speed, and the snapshot stays as first
    // taken.
    EXPECT_DOUBLE_EQ(f.Speed[1], 7.0);
    EXPECT_DOUBLE_EQ(f.Stamina[1], 120.5);
    EXPECT_EQ(f.SpurtPhase[1], 1);
    race::ApplyWhip(f, 1, race::Ride::ShoulderWhip);
    EXPECT_DOUBLE_EQ(f.Stamina[1], 120.5);
    race::ApplyWhip(f, 1, race::Ride::Whip);
    EXPECT_DOUBLE_EQ(f.Speed[1], 7.0);
    EXPECT_DOUBLE_EQ(f.Stamina[1], 170.5);
    EXPECT_EQ(f.SpurtPhase[1], 2);
    race::ApplyWhip(f, 1, race::Ride::Whip);
    EXPECT_DOUBLE_EQ(f.Stamina[1], 170.5);
    EXPECT_EQ(f.StaminaSnapshot[1], 70);
}

TEST(WhipTest, TheWhipFromPhaseZeroGivesBothStaminaBoosts) {
    race::Field f;
    test::SetUpField(f, {.lastRunner = 1, .distance = 3000});
    f.DistanceRun[1] = 600;
    f.Leader = 1;
    f.Stamina[1] = 40;
    race::ApplyWhip(f, 1, race::Ride::Whip);
    // 40 + 50 + 50, as skipping the shoulder whip does not forfeit its share.
    EXPECT_DOUBLE_EQ(f.Stamina[1], 140);
    EXPECT_DOUBLE_EQ(f.Speed[1], 5.0);  // the leader gains nothing
    EXPECT_EQ(f.SpurtPhase[1], 2);
}

}  // namespace
}  // namespace zarvo
