/*
 * Checks a rival's riding decisions and lane moves one step at a time against exact expected
 * results. Field builds a two-runner race, Place says how far each has run, and the scripted
 * generator hands out fixed draws, so a case can sit just on either side of a limit. A riding
 * decision takes its gate draw first, which is why most scripts open with 0.99, a draw too high
 * for a gate break. Field has to come before Place and before changes to a runner, because it sets
 * the race up again. The lane tests call the lane steps directly and script no draws.
 */
#include <gtest/gtest.h>

#include "core/game.hpp"
#include "core/race_field.hpp"
#include "model/race_step.hpp"
#include "platform/fake_platform.hpp"
#include "race/race_tick.hpp"
#include "support/race_field.hpp"
#include "support/test_tables.hpp"

namespace zarvo {
namespace {

// The rival's decision as the race makes it: from the game's generator at the game's difficulty.
void DecideRivalRide(Game& game, race::Field& f, int slot) {
    race::DecideRivalRide(game.tables, f, game.random, game.state.Difficulty, slot);
}

// Slot 1 is the rival under test; slot 0 is the player, usually the leader.
class RivalTest : public ::testing::Test {
  protected:
    void Field(int difficulty, int distance = 2000) {
        s.Difficulty = static_cast<std::uint8_t>(difficulty);
        test::SetUpField(f, {.lastRunner = 1, .distance = distance, .playerSlot = 0});
        // Repeated here as well as in SetUp because looped cases change a jockey's Positioning or
        // SpurtTiming, and the next case must start from plain riders.
        tables.PlainRiders();
        f.Lane[0] = 100;
        f.Lane[1] = 50;
    }
    // Sets the leader along with the distances, so the two agree. On equal distances the rival in
    // slot 1 counts as the leader.
    void Place(int rival, int leader) {
        f.DistanceRun[1] = rival;
        f.DistanceRun[0] = leader;
        f.Leader = leader > rival ? 0 : 1;
    }
    void SetUp() override {
        tables.PlainRiders();
        tables.Use(game);
    }

    // Declaration order matters: game is constructed from platform, and s and f are references
    // into game.
    platform::FakePlatform platform;
    Game game{platform};
    GameState& s = game.state;
    race::Field& f = race::FieldOf(game);
    test::TestTables tables;
};

TEST_F(RivalTest, GateBreaksByDifficulty) {
    struct Case {
        int difficulty;
        double below;  // a draw just under the break chance
    };
    for (const Case c : {Case{0, 0.2}, Case{1, 0.3}, Case{2, 0.4}}) {
        Field(c.difficulty);
        // The gate comparison is strict: at difficulty 0 a draw of 0.199999 breaks, while 0.2
        // itself does not.
        game.random.Script({c.below - 1e-6});
        DecideRivalRide(game, f, 1);
        EXPECT_EQ(f.RideState[1], race::Ride::StrongUrge) << c.difficulty;
        f.RideState[1] = race::Ride::OwnPace;
        game.random.Script({c.below});
        DecideRivalRide(game, f, 1);
        EXPECT_EQ(f.RideState[1], race::Ride::OwnPace)
            << c.difficulty;  // nobody has moved: nothing to keep up with
        // An empty script shows that the decision took its gate draw even when it led to nothing.
        EXPECT_EQ(game.random.ScriptLeft(), 0u);
    }
}

TEST_F(RivalTest, AFrontRunnerIsPushedAsSoonAsAnyoneLeadsIt) {
    Field(1);
    f.RunnerStyle[1] = 0;
    Place(0, 1);
    // 0.99 rules out a gate break, so the strong urging can only come from being one metre behind.
    game.random.Script({0.99});
    DecideRivalRide(game, f, 1);
    EXPECT_EQ(f.RideState[1], race::Ride::StrongUrge);
}

// The limit for light urging fits 10 x style x positioning / 100: style 10 under a rider of 80
// gives 80, so a gap of 80 is left alone and 81 is urged. Style 0 gives a limit of 0, and there a
// gap of 1 already brings strong urging.
TEST_F(RivalTest, PositionalUrgingByStyleAndPositioning) {
    struct Case {
        int style;
        int positioning;
        int gap;
        int rideState;
    };
    // A deep closer under a rider of 100 drops 190 metres before light urging, 228 before strong.
    for (const Case c : {Case{19, 100, 190, 0}, Case{19, 100, 191, 1}, Case{19, 100, 228, 1},
                         Case{19, 100, 229, 2}, Case{10, 80, 80, 0}, Case{10, 80, 81, 1},
                         Case{10, 80, 101, 2}, Case{0, 140, 1, 2}, Case{0, 140, 0, 0}}) {
        // With 2500 metres still to run, the rules for the closing stages tested below do not take
        // part.
        Field(2, 3000);
        f.RunnerStyle[1] = c.style;
        tables.jockeys[1].Positioning = static_cast<std::int16_t>(c.positioning);
        Place(500, 500 + c.gap);
        game.random.Script({0.99});
        DecideRivalRide(game, f, 1);
        EXPECT_EQ(f.RideState[1], race::Ride{c.rideState}) << c.style << " " << c.positioning << " " << c.gap;
    }
}

// Stamina must be above 50, not equal to it, before position can push a rival: 50 holds it back
// and 50.5 lets it go. A running blocked timer holds it back even with stamina 80.
TEST_F(RivalTest, LowStaminaOrABlockedRivalIsNeverPushedEarly) {
    struct Case {
        int difficulty;
        double stamina;
        int blocked;
        int rideState;
    };
    for (const Case c : {Case{0, 50, 0, 0}, Case{0, 50.5, 0, 2}, Case{1, 50, 0, 0}, Case{2, 50, 0, 0},
                         Case{2, 80, 1, 0}, Case{2, 80, 0, 2}}) {
        Field(c.difficulty, 3000);
        // A gap of 500 calls for strong urging by itself, so a result of 0 comes from the stamina
        // or the timer.
        Place(1000, 1500);
        f.Stamina[1] = c.stamina;
        f.BlockedTimer[1] = static_cast<std::uint8_t>(c.blocked);
        game.random.Script({0.99});
        DecideRivalRide(game, f, 1);
        EXPECT_EQ(f.RideState[1], race::Ride{c.rideState})
            << c.difficulty << " " << c.stamina << " " << c.blocked;
    }
}

TEST_F(RivalTest, LowDifficultyWhipsByChanceInTheFinalSixHundred) {
    Field(0, 2000);
    Place(1500, 1700);
    f.Stamina[1] = 60.5;
    // The gate draw, then not the chance of plain urging, then the shoulder whip.
    game.random.Script({0.99, 0.5, 0.49});
    DecideRivalRide(game, f, 1);
    EXPECT_EQ(f.RideState[1], race::Ride::ShoulderWhip);
    EXPECT_EQ(f.StaminaSnapshot[1], 60);
    // The whip adds the gap to the leader divided by 200: 1700 - 1500 = 200 metres lifts the speed
    // from 5.0 to 6.0.
    EXPECT_DOUBLE_EQ(f.Speed[1], 6.0);
    EXPECT_DOUBLE_EQ(f.Stamina[1], 110.5);
    EXPECT_EQ(f.SpurtPhase[1], 1);

    // Then the whip from phase 1: 50 more, and no more speed.
    game.random.Script({0.99, 0.7, 0.5});
    DecideRivalRide(game, f, 1);
    EXPECT_EQ(f.RideState[1], race::Ride::Whip);
    EXPECT_DOUBLE_EQ(f.Speed[1], 6.0);
    EXPECT_DOUBLE_EQ(f.Stamina[1], 160.5);
    EXPECT_EQ(f.SpurtPhase[1], 2);
}

// The draw after the gate picks plain urging below 0.5: 0.49 urges here, where 0.5 in the test
// above went on to the whip draw. Urging leaves the spurt phase at 0.
TEST_F(RivalTest, LowDifficultyUrgesInTheFinalSixHundredAndShowsWhipsLateWithoutStamina) {
    Field(0, 2000);
    Place(1500, 1700);
    game.random.Script({0.99, 0.49});
    DecideRivalRide(game, f, 1);
    EXPECT_EQ(f.RideState[1], race::Ride::StrongUrge);
    EXPECT_EQ(f.SpurtPhase[1], 0);

    // In phase 2 within the last 250 metres: any of 2, 3 and 4, with no stamina.
    f.SpurtPhase[1] = 2;
    f.StaminaSnapshot[1] = 90;
    Place(1800, 1850);
    // The state is 2 plus the whole part of three times the draw: 0.34 gives 1.02 and so 3, 0.67
    // gives 2.01 and so 4. Stamina is set again on each pass to show that these whips add none.
    for (const double pick : {0.0, 0.34, 0.67}) {
        f.Stamina[1] = 30;
        game.random.Script({0.99, 0.9, pick});
        DecideRivalRide(game, f, 1);
        EXPECT_EQ(f.RideState[1], race::Ride{2 + static_cast<int>(pick * 3)});
        EXPECT_DOUBLE_EQ(f.Stamina[1], 30);
        EXPECT_EQ(f.SpurtPhase[1], 2);
    }
}

TEST_F(RivalTest, MiddleDifficultyFirstWhipByStyleAndRider) {
    // In the final 800: the first whip once e > 350 - 5 s - rnd x T.
    struct Case {
        int e;
        double draw;
        bool whips;
    };
    // The final 800 start at 1200, so e is the distance run past that point. With no draw the
    // limit is 300, so 301 whips and 300 does not. A draw of 0.5 times the SpurtTiming of 50
    // lowers it by 25, and the edge moves to 275.
    for (const Case c :
         {Case{301, 0.0, true}, Case{300, 0.0, false}, Case{276, 0.5, true}, Case{275, 0.5, false}}) {
        Field(1, 2000);
        tables.jockeys[1].SpurtTiming = 50;
        Place(1200 + c.e, 1700);
        game.random.Script({0.99, c.draw});
        DecideRivalRide(game, f, 1);
        EXPECT_EQ(f.SpurtPhase[1], c.whips ? 1 : 0) << c.e << " " << c.draw;
        if (c.whips) {
            EXPECT_EQ(f.RideState[1], race::Ride::ShoulderWhip);
            EXPECT_DOUBLE_EQ(f.Stamina[1], 150);
            EXPECT_EQ(f.StaminaSnapshot[1], 100);
        }
    }
}

// The two timings stand far apart to show that SpurtTiming has no say in the second whip at this
// difficulty. The stamina of 40 does not prevent it either, and the whip brings it to 90.
TEST_F(RivalTest, MiddleDifficultySecondWhipAtTheFirstDecisionInsideTheLast400) {
    for (const int timing : {-50, 150}) {
        Field(1, 2000);
        tables.jockeys[1].SpurtTiming = static_cast<std::int16_t>(timing);
        f.SpurtPhase[1] = 1;
        f.StaminaSnapshot[1] = 70;
        f.Stamina[1] = 40;
        Place(1600, 1650);
        game.random.Script({0.99});
        DecideRivalRide(game, f, 1);
        EXPECT_EQ(f.RideState[1], race::Ride::StrongUrge);  // 400 to go exactly: still urging
        Place(1601, 1650);
        game.random.Script({0.99});
        DecideRivalRide(game, f, 1);
        EXPECT_EQ(f.RideState[1], race::Ride::Whip);
        EXPECT_DOUBLE_EQ(f.Stamina[1], 90);
        EXPECT_EQ(f.SpurtPhase[1], 2);
    }
}

// Every case starts in phase 1, and only a full whip, state 4, moves it to phase 2; a shoulder
// whip here leaves the phase alone. Being faster than the leader is not enough for a push: the
// rival must also be far behind, as at 140 metres, and then draw below 0.5. At 50 metres behind,
// even a draw of 0.1 does nothing.
TEST_F(RivalTest, HighDifficultySecondWhip) {
    struct Case {
        const char* what;
        int rival;
        int leader;
        double leaderSpeed;
        std::initializer_list<double> draws;
        int rideState;
    };
    // D 2000: e = d - 1400; the second whip is looked for once e > 200.
    const Case cases[] = {
        {"leader inside the last 200", 1700, 1801, 5.0, {0.99, 0.9}, 4},
        {"chance and late enough for the rider", 1601, 1700, 5.0, {0.99, 0.29}, 4},  // e 201 > 50 + 150
        {"chance but too early for a late rider", 1601, 1700, 5.0, {0.99, 0.29, 0.9}, 2},
        {"slower than the leader", 1650, 1700, 6.0, {0.99, 0.9}, 3},
        {"faster, far behind, pushed", 1650, 1790, 4.0, {0.99, 0.9, 0.49}, 3},
        {"faster, far behind, not pushed", 1650, 1790, 4.0, {0.99, 0.9, 0.5}, 2},
        {"faster, close behind", 1650, 1700, 4.0, {0.99, 0.9, 0.1}, 2},
        {"not yet in the last 400", 1600, 1700, 6.0, {0.99}, 2},
    };
    for (const Case& c : cases) {
        Field(2, 2000);
        // The rider's timing is chosen by the words "late rider" in the case's name, so rewording
        // that name changes the setup. Timing 100 puts the limit at 250, which an e of 201 does
        // not reach.
        tables.jockeys[1].SpurtTiming =
            std::string_view(c.what).find("late rider") != std::string_view::npos ? 100 : 50;
        f.SpurtPhase[1] = 1;
        f.StaminaSnapshot[1] = 70;
        Place(c.rival, c.leader);
        f.Speed[0] = c.leaderSpeed;
        game.random.Script(c.draws);
        DecideRivalRide(game, f, 1);
        EXPECT_EQ(f.RideState[1], race::Ride{c.rideState}) << c.what;
        EXPECT_EQ(f.SpurtPhase[1], c.rideState == 4 ? 2 : 1) << c.what;
        // Each script holds exactly the draws its branch uses, so a draw added to or dropped from
        // the decision shows up here.
        EXPECT_EQ(game.random.ScriptLeft(), 0u) << c.what;
    }
}

TEST_F(RivalTest, HighDifficultyFirstWhipInTheFinalSixHundred) {
    Field(2, 2000);
    f.RunnerStyle[1] = 19;
    tables.jockeys[1].SpurtTiming = -50;
    // e > 150 - 95 + 50 x rnd.
    Place(1456, 1700);
    // e is 1456 - 1400 = 56, one past the limit of 55 that a draw of 0 leaves.
    game.random.Script({0.99, 0.0});
    DecideRivalRide(game, f, 1);
    EXPECT_EQ(f.SpurtPhase[1], 1);
    EXPECT_DOUBLE_EQ(f.Speed[1], 5.0 + 244 / 200.0);
}

// Boxed in on both sides with a runner nose on tail ahead: every metre is lost.
TEST_F(RivalTest, ABoxedInRivalKeepsItsLaneAndItsTimerStaysAtTen) {
    s.Difficulty = 2;
    test::SetUpField(f, {.lastRunner = 3, .distance = 3000, .playerSlot = 0});
    // Slots 0 and 2 are level with the rival, ten lanes to either side, and slot 3 is 42 metres
    // ahead in its lane.
    f.DistanceRun = {500, 500, 500, 542};
    f.Lane = {40, 50, 60, 50};
    f.Leader = 3;
    race::MoveRunner(f, 1, 5, 2);
    EXPECT_EQ(f.DistanceRun[1], 500);
    EXPECT_EQ(f.Lane[1], 50);
    EXPECT_EQ(f.BlockedTimer[1], 10);
    // The lane step counts the blocked timer down by one.
    race::RivalLaneStep(f, 1);
    EXPECT_EQ(f.BlockedTimer[1], 9);
}

TEST_F(RivalTest, ABlockedRivalSideStepsAndFlipsItsPreferenceWhenOnlyTheOtherSideIsFree) {
    s.Difficulty = 2;
    test::SetUpField(f, {.lastRunner = 2, .distance = 3000, .playerSlot = 0});
    f.DistanceRun = {500, 500, 542};
    // Lower lanes are nearer the inside, so stepping out goes from 50 to 51 and stepping in from
    // 50 to 49.
    f.Lane = {40, 50, 50};  // slot 0 alongside on the inside
    f.Leader = 2;
    f.PrefersInside[1] = 1;
    race::RivalBlockedStep(f, 1);
    EXPECT_EQ(f.Lane[1], 51);
    EXPECT_EQ(f.PrefersInside[1], 0);
    // Preferring the outside, a blocked outside sends it in and flips it back.
    f.Lane = {100, 50, 50};
    f.Lane[0] = 55;
    f.DistanceRun[0] = 500;
    race::RivalBlockedStep(f, 1);
    EXPECT_EQ(f.Lane[1], 49);
    EXPECT_EQ(f.PrefersInside[1], 1);
    // A free preferred side is taken with no flip.
    f.Lane[0] = 150;
    race::RivalBlockedStep(f, 1);
    EXPECT_EQ(f.Lane[1], 48);
    EXPECT_EQ(f.PrefersInside[1], 1);
}

// Drifting stops at half way or with less than 1000 metres to go, whichever comes first: at 1200
// in a race of 2400, but just past 600 in one of 1600. A race of 1400 has no drift even at 100
// metres, and neither has a rival whose blocked timer is running.
TEST_F(RivalTest, DriftsToTheRailOnlyEarlyInLongerRaces) {
    struct Case {
        int distance;
        int run;
        int blocked;
        int lane;
    };
    for (const Case c : {Case{2400, 1199, 0, 49}, Case{2400, 1200, 0, 50}, Case{1400, 100, 0, 50},
                         Case{1600, 600, 0, 49}, Case{1600, 601, 0, 50}, Case{2400, 100, 3, 50}}) {
        Field(1, c.distance);
        Place(c.run, c.run + 100);
        // Puts the leader far out, so that a change of lane can only be the drift.
        f.Lane[0] = 150;
        f.BlockedTimer[1] = static_cast<std::uint8_t>(c.blocked);
        race::RivalLaneStep(f, 1);
        EXPECT_EQ(f.Lane[1], c.lane) << c.distance << " " << c.run << " " << c.blocked;
    }
    // Never below the rail.
    Field(1, 2400);
    f.Lane[1] = 0;
    race::RivalLaneStep(f, 1);
    EXPECT_EQ(f.Lane[1], 0);
}

TEST_F(RivalTest, InTheFinalThousandARivalPullsOutFromBehindARunner) {
    Field(1, 2000);
    // 900 metres are left, and the leader's 400 metres of advantage do not stop it from counting
    // as in the way. Three lanes apart moves the rival out by one; from 51, a runner in 56 is five
    // away and ignored.
    Place(1100, 1500);
    f.Lane[0] = 53;  // ahead, within 4 lanes
    race::RivalLaneStep(f, 1);
    EXPECT_EQ(f.Lane[1], 51);
    f.Lane[0] = 56;  // no longer in the way
    race::RivalLaneStep(f, 1);
    EXPECT_EQ(f.Lane[1], 51);
}

}  // namespace
}  // namespace zarvo
