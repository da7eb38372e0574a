#include <gtest/gtest.h>

#include "career/title.hpp"
#include "core/switchboard.hpp"
#include "race/race_field.hpp"
#include "support/test_game.hpp"

namespace zarvo {
namespace {

// The loop must wake the moment a tick is due, not a millisecond later: the race, the
// tutorial and the epilogue tick once 100 ms have passed, the title once more than 100 ms.
TEST(EventLoopTest, TheTutorialTicksEveryHundredMilliseconds) {
    test::TestGame t;
    t.Start();
    t.ClickButton(3);
    ASSERT_EQ(t.game.state.ScreenMode, ScreenMode::Tutorial);
    const int before = race::FieldOf(t.game).DistanceRun[0];
    t.RunFor(1000);
    EXPECT_EQ(race::FieldOf(t.game).DistanceRun[0] - before, 10 * 5) << "one 5-metre step per tick";
}

TEST(EventLoopTest, TheTitlePulsesOnlyAfterMoreThanAHundredMilliseconds) {
    test::TestGame t;
    t.Start();
    t.RunFor(1009);
    EXPECT_EQ(TitleCountersOf(t.game).PulseValue, 90);  // ticks at 101, 202, ..., 909
    t.RunFor(1);
    EXPECT_EQ(TitleCountersOf(t.game).PulseValue, 100);
}

}  // namespace
}  // namespace zarvo
