// The replay's controls: its speeds and the arrow keys that move it through the race, each tick
// reached shown exactly as the live race showed it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "present/primitives.hpp"
#include "race/race_replay.hpp"
#include "replay_game.hpp"
#include "support/screen_text.hpp"

namespace zarvo {
namespace {

using platform::kKeyDown;
using platform::kKeyLeft;
using platform::kKeyRight;
using platform::kKeyUp;
using test::ReplayGame;

struct SpeedCase {
    std::vector<int> keys;
    std::size_t ticksPerSecond;
    std::string_view mark;
};

class ReplaySpeedTest : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(ReplaySpeedTest, TheKeysSetTheSpeedAndTheMarkSaysIt) {
    const SpeedCase& c = GetParam();
    ReplayGame g({});
    g.RideLive();
    g.Key('R');
    for (const int key : c.keys) g.Key(key);
    const std::size_t before = race::Keeper(g.t.game).next;
    g.t.RunFor(1000);
    EXPECT_EQ(race::Keeper(g.t.game).next - before, c.ticksPerSecond);
    const present::Rect& box = race::kReplayMarkBox;
    EXPECT_TRUE(
        test::ShowsText(g.t.game.window, g.t.Frame(), c.mark, 14, present::kWhite, box.left + 7, box.top + 5))
        << c.mark;
}

INSTANTIATE_TEST_SUITE_P(Keys, ReplaySpeedTest,
                         ::testing::Values(SpeedCase{{}, 10, "リプレイ 1×"},
                                           SpeedCase{{kKeyDown}, 5, "リプレイ ½×"},
                                           SpeedCase{{kKeyDown, kKeyDown}, 5, "リプレイ ½×"},
                                           SpeedCase{{kKeyUp}, 40, "リプレイ 4×"},
                                           SpeedCase{{kKeyUp, kKeyUp}, 40, "リプレイ 4×"},
                                           SpeedCase{{kKeyDown, kKeyUp}, 10, "リプレイ 1×"},
                                           SpeedCase{{kKeyDown, ' '}, 40, "リプレイ 4×"},
                                           SpeedCase{{kKeyUp, kKeyDown, kKeyDown}, 5, "リプレイ ½×"}));

struct SeekCase {
    std::vector<int> keys;  // pressed one after another from the gate
    std::size_t tick;       // the live frame they end on
};

class ReplaySeekTest : public ::testing::TestWithParam<SeekCase> {};

// Every seek lands on the live race's frame of its tick, and the replay runs on from there to
// the recorded end and the result screen, as if it had been watched from the start.
TEST_P(ReplaySeekTest, LandsOnTheLiveFrameAndRunsOnToTheSameEnd) {
    const SeekCase& c = GetParam();
    ReplayGame g({11, 2, 2, 3});
    const std::vector<std::uint64_t> live = g.RideLive();
    ASSERT_GT(live.size(), 200u);
    const auto words = g.t.game.random.Words();
    g.Key('R');
    for (const int key : c.keys) g.Key(key);
    ASSERT_EQ(race::Keeper(g.t.game).next, c.tick);
    const std::vector<std::uint64_t> rest = g.Watch();
    EXPECT_EQ(g.s.ScreenMode, ScreenMode::Result);
    ASSERT_EQ(rest.size(), live.size() - c.tick);
    for (std::size_t k = 0; k < rest.size(); ++k)
        ASSERT_EQ(rest[k], live[c.tick + k]) << "frame " << c.tick + k;
    EXPECT_FALSE(race::Keeper(g.t.game).desynchronised);
    EXPECT_EQ(g.t.game.random.Words(), words);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ReplaySeekTest,
    ::testing::Values(SeekCase{{kKeyRight}, race::kSeekTicks},
                      SeekCase{{kKeyRight, kKeyRight}, 2 * race::kSeekTicks},
                      SeekCase{{kKeyRight, kKeyRight, kKeyRight, kKeyLeft}, 2 * race::kSeekTicks},
                      SeekCase{{kKeyRight, kKeyLeft}, 0}, SeekCase{{kKeyLeft}, 0},
                      SeekCase{{kKeyRight, kKeyRight, kKeyLeft, kKeyLeft, kKeyLeft}, 0},
                      SeekCase{{' ', kKeyRight, kKeyDown, kKeyRight}, 2 * race::kSeekTicks}));

TEST(ReplaySeekTest, SeekingPastTheEndStopsOneTickShortAndTheLastStepEndsIt) {
    ReplayGame g({});
    const std::vector<std::uint64_t> live = g.RideLive();
    g.Key('R');
    for (std::size_t k = 0; k < live.size() / race::kSeekTicks + 2; ++k) g.Key(kKeyRight);
    const std::size_t ticks = race::Keeper(g.t.game).data.commands.size();
    EXPECT_EQ(race::Keeper(g.t.game).next, ticks - 1);
    EXPECT_EQ(test::HashOutsideMark(g.t.Frame()), live[ticks - 1]);
    EXPECT_EQ(g.Watch().back(), live.back());
    EXPECT_FALSE(race::Keeper(g.t.game).desynchronised);
}

// Half-way through, back to a tick already seen mid-step: the time since the last step does not
// carry over, so the tick reached is on the screen a whole step long.
TEST(ReplaySeekTest, TheTickReachedIsShownForAWholeStep) {
    ReplayGame g({});
    g.RideLive();
    g.Key('R');
    g.t.RunFor(8090);
    const std::size_t at = race::Keeper(g.t.game).next;
    g.Key(kKeyLeft);
    EXPECT_EQ(race::Keeper(g.t.game).next, at - race::kSeekTicks);
    g.t.RunFor(90);
    EXPECT_EQ(race::Keeper(g.t.game).next, at - race::kSeekTicks);
    g.t.RunFor(20);
    EXPECT_EQ(race::Keeper(g.t.game).next, at - race::kSeekTicks + 1);
}

// P holds the replay as it holds the race (the game's own pause), and the mark says so; the
// arrows still move it while it stands.
TEST(ReplayPauseTest, PHoldsTheReplayTheMarkSaysSoAndTheArrowsStillMoveIt) {
    ReplayGame g({});
    const std::vector<std::uint64_t> live = g.RideLive();
    g.Key('R');
    g.t.RunFor(1000);
    const present::Rect& box = race::kReplayMarkBox;
    present::Window& w = g.t.game.window;
    const int x = box.left + 12 + w.GothicFont().Measure("リプレイ 1×", present::PointsToPixels(14)) + 1;
    const auto pausedShown = [&] {
        return test::ShowsText(w, g.t.Frame(), "停止中", 14, present::kYellow, x, box.top + 5);
    };
    EXPECT_FALSE(pausedShown());
    g.Key('P');
    EXPECT_TRUE(pausedShown());
    const std::size_t at = race::Keeper(g.t.game).next;
    g.t.RunFor(5000);
    EXPECT_EQ(race::Keeper(g.t.game).next, at);
    g.Key(kKeyRight);
    EXPECT_EQ(race::Keeper(g.t.game).next, at + race::kSeekTicks);
    EXPECT_TRUE(pausedShown());
    g.t.RunFor(5000);
    EXPECT_EQ(race::Keeper(g.t.game).next, at + race::kSeekTicks);
    g.Key('P');
    EXPECT_FALSE(pausedShown());
    // The window's "PAUSE" gone, the tick reached is the live race's frame.
    EXPECT_EQ(test::HashOutsideMark(g.t.Frame()), live[at + race::kSeekTicks]);
    g.t.RunFor(1000);
    EXPECT_EQ(race::Keeper(g.t.game).next, at + race::kSeekTicks + 10);
}

}  // namespace
}  // namespace zarvo
