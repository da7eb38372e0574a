/*
 * Hands a clock invented times in milliseconds, so pauses and restarts are checked without
 * waiting.
 */
#include "platform/sdl/play_clock.hpp"

#include <gtest/gtest.h>

namespace zarvo::platform {
namespace {

TEST(PlayClock, CountsOnlyTheTimeThePieceWasHeard) {
    PlayClock clock;
    EXPECT_EQ(clock.ElapsedMs(5000), 0u);
    clock.Start(1000);
    EXPECT_EQ(clock.ElapsedMs(1400), 400u);
    clock.Pause(1500);
    EXPECT_EQ(clock.ElapsedMs(9000), 500u) << "a race's pause does not eat into the piece";
    clock.Start(9000);
    clock.Start(9100);  // a second Play while playing changes nothing
    // 500 from before the pause plus 9300 - 9000; counting from the second Start would give 700.
    EXPECT_EQ(clock.ElapsedMs(9300), 800u);
    clock.Pause(9300);
    clock.Pause(9900);
    EXPECT_EQ(clock.ElapsedMs(9900), 800u);
    clock.Reset();
    EXPECT_EQ(clock.ElapsedMs(9900), 0u);
    EXPECT_FALSE(clock.Running());
}

}  // namespace
}  // namespace zarvo::platform
