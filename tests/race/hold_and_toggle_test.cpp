// The race goes on exactly as it would have when the window loses the focus for a while or
// swaps between full screen and window.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/event_loop.hpp"
#include "race_screen.hpp"
#include "support/scripted_rider.hpp"

namespace zarvo {
namespace {

struct Outcome {
    std::vector<int> order;
    std::vector<int> distances;
    std::vector<int> lanes;
    int ticks = 0;
    bool operator==(const Outcome&) const = default;
};

// A seeded field ridden by the scripted rider; `midway` runs once, after tick 150.
Outcome RunRace(const std::function<void(test::RaceScreen&)>& midway) {
    test::RaceScreen r{{.lastRunner = 9, .distance = 2000, .playerSlot = 4}};
    GameState& s = r.s;
    r.t.game.random.Seed(20240611);
    for (int slot = 0; slot <= 9; ++slot) {
        test::SetRunner(s, slot, slot * 2, 4.6 + 0.08 * slot, 1400, 2400);
        s.RunnerJockey[slot] = static_cast<std::int16_t>(slot);
    }
    EXPECT_TRUE(r.Start());
    test::RidingStrategy rider;
    Outcome outcome;
    outcome.ticks = test::RideRace(r.t.game, r.t.platform, rider, 150);
    midway(r);
    outcome.ticks += test::RideRace(r.t.game, r.t.platform, rider);
    EXPECT_EQ(s.ScreenMode, 6);
    for (int k = 0; k <= 9; ++k) {
        outcome.order.push_back(s.FinishOrder[k]);
        outcome.distances.push_back(s.DistanceRun[k]);
        outcome.lanes.push_back(s.Lane[k]);
    }
    return outcome;
}

void RunLoopFor(test::RaceScreen& r, std::uint32_t ms) {
    const std::uint32_t until = r.t.platform.now + ms;
    while (static_cast<std::int32_t>(until - r.t.platform.now) > 0) RunOnce(r.t.game, 500);
}

TEST(RaceHoldTest, ThirtySecondsWithoutTheFocusChangeNothing) {
    const Outcome plain = RunRace([](test::RaceScreen&) {});
    const Outcome away = RunRace([](test::RaceScreen& r) {
        GameState& s = r.s;
        const std::uint32_t lastTick = s.LastTick;
        const int distance = s.DistanceRun[s.PlayerSlot];
        r.t.platform.QueueFocus(false);
        // The player drags the pointer about in the other window meanwhile.
        r.t.platform.MoveCursor(630, 20);
        r.t.platform.warps.clear();
        const int waitsBefore = r.t.platform.waits;
        RunLoopFor(r, 30000);
        EXPECT_EQ(s.ScreenMode, 5);
        EXPECT_EQ(s.LastTick, lastTick) << "a tick ran without the focus";
        EXPECT_EQ(s.DistanceRun[s.PlayerSlot], distance);
        EXPECT_TRUE(r.t.platform.warps.empty()) << "the pointer was moved without the focus";
        EXPECT_LE(r.t.platform.waits - waitsBefore, 80) << "the held loop does not sleep";

        r.t.platform.QueueFocus(true);
        r.t.Pump();
        ASSERT_FALSE(r.t.platform.warps.empty());
        EXPECT_EQ(r.t.platform.warps.back(), (std::pair<int, int>{320, 240})) << "the pointer is not re-centred";
        EXPECT_EQ(r.t.platform.warpsWithoutFocus, 0);
    });
    EXPECT_EQ(away, plain);
}

TEST(RaceHoldTest, FullScreenAndWindowSwapMidRaceChangeNothing) {
    const Outcome plain = RunRace([](test::RaceScreen&) {});
    const Outcome toggled = RunRace([](test::RaceScreen& r) {
        const bool before = r.t.platform.Fullscreen();
        r.t.platform.Queue({platform::EventType::KeyDown, 0, 0, 0, platform::kKeyF11, 0});
        r.t.platform.Queue({platform::EventType::KeyUp, 0, 0, 0, platform::kKeyF11, 0});
        r.t.Pump();
        EXPECT_EQ(r.t.platform.Fullscreen(), !before);
        EXPECT_EQ(r.t.game.settings.display == DisplayChoice::Fullscreen, !before)
            << "the choice is not kept for the next start";
        r.t.platform.Queue({platform::EventType::KeyDown, 0, 0, 0, platform::kKeyReturn, platform::kAltBit});
        r.t.platform.Queue({platform::EventType::KeyUp, 0, 0, 0, platform::kKeyReturn, platform::kAltBit});
        r.t.Pump();
        EXPECT_EQ(r.t.platform.Fullscreen(), before);
        // Enter alone, or with Ctrl too, is not the toggle.
        r.t.platform.Queue({platform::EventType::KeyDown, 0, 0, 0, platform::kKeyReturn, 0});
        r.t.platform.Queue({platform::EventType::KeyDown, 0, 0, 0, platform::kKeyReturn,
                            platform::kAltBit | platform::kCtrlBit});
        r.t.Pump();
        EXPECT_EQ(r.t.platform.fullscreenChanges, 2);
    });
    EXPECT_EQ(toggled, plain);
}

}  // namespace
}  // namespace zarvo
