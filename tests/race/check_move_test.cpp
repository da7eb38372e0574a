/*
 * Checks the race's two neighbour rules on small fields built by hand: whether a runner may move
 * inward, forward or outward, and which runner is ahead of it in nearly the same lane. Both
 * functions answer with a slot number, and the mover's own slot means that nothing was found. Each
 * test sets up a field first and then overwrites distances and lanes, because the set-up would
 * otherwise decide them.
 */
#include <gtest/gtest.h>

#include "core/race_field.hpp"
#include "model/race_rules.hpp"
#include "support/race_field.hpp"

namespace zarvo {
namespace {

using race::CheckMove;
using race::Direction;
using race::FindRunnerAhead;

// One situation for two runners. The mover is put at distance 500, and the lanes and the gap to
// the other runner decide the outcome.
struct MoveCase {
    const char* what;
    bool moverIsPlayer;
    bool lastStretch;  // the leader within 600 metres of the line
    int lane;
    int other;   // the other runner's lane
    // Positive means that the other runner is in front: 42 puts it at 542 against the mover's 500.
    int behind;  // the other runner's distance minus the mover's
    Direction direction;
    bool blocked;
};

class CheckMoveTest : public ::testing::TestWithParam<MoveCase> {};

// The mover sits in slot 1 so that its own number, the answer for a free way, differs from 0. A
// stop at the rail or the outer limit is expected to give 0 as well, even when the other runner is
// far away.
TEST_P(CheckMoveTest, BlocksAsTheRulesSay) {
    const MoveCase& c = GetParam();
    race::Field f;
    // Slot 1 moves; slot 0 is the other runner. The player is one of them.
    test::SetUpField(
        f, {.lastRunner = 1, .distance = c.lastStretch ? 1000 : 3000, .playerSlot = c.moverIsPlayer ? 1 : 0});
    f.DistanceRun[1] = 500;
    f.DistanceRun[0] = 500 + c.behind;
    f.Lane[1] = c.lane;
    f.Lane[0] = c.other;
    // Worked out again because the distances were set by hand, and the last-stretch rule depends
    // on the leader. On a 1000 metre race a leader at 500 has 500 left, within the 600; on 3000
    // metres even one at 1000 has 2000 left.
    f.Leader = f.DistanceRun[0] > f.DistanceRun[1] ? 0 : 1;
    EXPECT_EQ(CheckMove(f, 1, c.direction), c.blocked ? 0 : 1) << c.what;
}

// The cases sit on both sides of each limit. Alongside means up to 41 in distance either way.
// Sideways the clearance includes its limit, so 10 lanes block a rival and 11 do not, with 5 and 6
// for the player or in the last 600. Forward it excludes it: 9 lanes block and 10 do not, or 4 and
// 5 for the player.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckMoveTest,
    ::testing::Values(
        // Inward: a runner alongside on the inside within the clearance.
        MoveCase{"rival, 10 inside alongside", false, false, 50, 40, 0, race::Inward, true},
        MoveCase{"rival, 11 inside", false, false, 50, 39, 0, race::Inward, false},
        MoveCase{"rival, same lane is not inside", false, false, 50, 50, 0, race::Inward, false},
        MoveCase{"rival, 1 inside", false, false, 50, 49, 0, race::Inward, true},
        MoveCase{"rival, inside 41 ahead", false, false, 50, 45, 41, race::Inward, true},
        MoveCase{"rival, inside 42 ahead", false, false, 50, 45, 42, race::Inward, false},
        MoveCase{"rival, inside 41 behind", false, false, 50, 45, -41, race::Inward, true},
        MoveCase{"rival, inside 42 behind", false, false, 50, 45, -42, race::Inward, false},
        MoveCase{"player, 5 inside", true, false, 50, 45, 0, race::Inward, true},
        MoveCase{"player, 6 inside", true, false, 50, 44, 0, race::Inward, false},
        MoveCase{"last 600, rival 5 inside", false, true, 50, 45, 0, race::Inward, true},
        MoveCase{"last 600, rival 6 inside", false, true, 50, 44, 0, race::Inward, false},
        // The rail: lane 0 for rivals, -5 for the player and for all in the last 600 metres.
        MoveCase{"rival at lane 0", false, false, 0, 150, 500, race::Inward, true},
        MoveCase{"rival at lane 1", false, false, 1, 150, 500, race::Inward, false},
        MoveCase{"player at lane 0", true, false, 0, 150, 500, race::Inward, false},
        MoveCase{"player at lane -5", true, false, -5, 150, 500, race::Inward, true},
        MoveCase{"last 600, rival at lane 0", false, true, 0, 150, -500, race::Inward, false},
        MoveCase{"last 600, rival at lane -5", false, true, -5, 150, -500, race::Inward, true},
        // Forward: only nose on tail.
        MoveCase{"rival, nose on tail", false, false, 50, 50, 42, race::Forward, true},
        MoveCase{"rival, already overlapping", false, false, 50, 50, 41, race::Forward, false},
        MoveCase{"rival, a metre clear", false, false, 50, 50, 43, race::Forward, false},
        MoveCase{"rival, 9 lanes apart", false, false, 50, 59, 42, race::Forward, true},
        MoveCase{"rival, 10 lanes apart", false, false, 50, 60, 42, race::Forward, false},
        MoveCase{"rival, 9 lanes inside", false, false, 50, 41, 42, race::Forward, true},
        MoveCase{"player, 4 lanes apart", true, false, 50, 54, 42, race::Forward, true},
        MoveCase{"player, 5 lanes apart", true, false, 50, 55, 42, race::Forward, false},
        MoveCase{"rival behind is no block", false, false, 50, 50, -42, race::Forward, false},
        // Outward: a runner alongside on the outside, and the outer limit at 160.
        MoveCase{"rival, 10 outside", false, false, 50, 60, 0, race::Outward, true},
        MoveCase{"rival, 11 outside", false, false, 50, 61, 0, race::Outward, false},
        MoveCase{"rival, same lane is not outside", false, false, 50, 50, 0, race::Outward, false},
        MoveCase{"rival, outside 42 ahead", false, false, 50, 55, 42, race::Outward, false},
        MoveCase{"player, 5 outside", true, false, 50, 55, 0, race::Outward, true},
        MoveCase{"player, 6 outside", true, false, 50, 56, 0, race::Outward, false},
        MoveCase{"at lane 160", false, false, 160, 0, 500, race::Outward, true},
        MoveCase{"at lane 159", false, false, 159, 0, 500, race::Outward, false},
        MoveCase{"player at lane 160", true, true, 160, 0, 500, race::Outward, true}));

TEST(CheckMoveTest, ReturnsTheFirstBlockerInSlotOrder) {
    race::Field f;
    test::SetUpField(f, {.lastRunner = 3, .distance = 3000, .playerSlot = 3});
    // All four are level, so distance plays no part and only the lanes decide who blocks.
    for (int i = 0; i < 4; ++i) f.DistanceRun[i] = 300;
    f.Lane[2] = 50;
    f.Lane[0] = 45;  // both inside slot 2 and alongside
    f.Lane[1] = 41;
    f.Lane[3] = 150;
    EXPECT_EQ(CheckMove(f, 2, race::Inward), 0);
    // Now 50 lanes outside the mover, so the search goes on to slot 1, which is 50 - 41 = 9 lanes
    // inside and within the clearance of 10.
    f.Lane[0] = 100;
    EXPECT_EQ(CheckMove(f, 2, race::Inward), 1);
}

TEST(FindRunnerAheadTest, FindsTheFirstRunnerAheadInNearlyTheSameLane) {
    race::Field f;
    test::SetUpField(f, {.lastRunner = 3, .distance = 3000});
    // Clears whatever the set-up gave, so that the gaps below are exact.
    f.DistanceRun = {};
    f.DistanceRun[1] = 100;
    f.Lane[1] = 40;
    // Slot 0: far ahead but 5 lanes off. Slot 2: 41 ahead. Slot 3: 2000 ahead, 4 lanes off.
    f.DistanceRun[0] = 900;
    f.Lane[0] = 45;
    f.DistanceRun[2] = 141;
    f.Lane[2] = 40;
    f.DistanceRun[3] = 2100;
    f.Lane[3] = 36;
    EXPECT_EQ(FindRunnerAhead(f, 1), 3);
    // 142 - 100 = 42, one more than before, and now enough to count as ahead. Slot 2 comes before
    // slot 3 and is returned.
    f.DistanceRun[2] = 142;
    EXPECT_EQ(FindRunnerAhead(f, 1), 2);
    // Four lanes off is near enough where five was not. Slot 0 is 800 ahead and slot 2 only 42,
    // yet slot 0 is returned: the order of the slots decides, not the smallest gap.
    f.Lane[0] = 44;
    EXPECT_EQ(FindRunnerAhead(f, 1), 0);
    // Nobody ahead of the front runner.
    EXPECT_EQ(FindRunnerAhead(f, 3), 3);
}

}  // namespace
}  // namespace zarvo
