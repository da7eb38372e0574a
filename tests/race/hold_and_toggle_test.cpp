// The race goes on exactly as it would have when the window loses the focus for a while, is
// paused, or swaps between full screen and window.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "core/event_loop.hpp"
#include "core/race_field.hpp"
#include "race/race_replay.hpp"
#include "race_screen.hpp"
#include "rider/scripted_rider.hpp"
#include "support/hold.hpp"

namespace zarvo {
namespace {

struct Outcome {
    std::vector<int> order;
    std::vector<int> distances;
    std::vector<int> lanes;
    std::uint32_t raceMs = 0;  // on the game's clock, start to the last tick
    bool operator==(const Outcome&) const = default;
};

// A seeded field ridden by the scripted rider; `midway` runs once, after tick 150.
Outcome RunRace(const std::function<void(test::RaceScreen&)>& midway) {
    test::RaceScreen r{{.lastRunner = 9, .distance = 2000, .playerSlot = 4}};
    GameState& s = r.s;
    race::Field& f = r.f;
    r.t.game.random.Seed(20240611);
    for (int slot = 0; slot <= 9; ++slot) {
        test::SetRunner(f, slot, slot * 2, 4.6 + 0.08 * slot, 1400, 2400);
        f.RunnerJockey[slot] = static_cast<std::int16_t>(slot);
    }
    test::RidingStrategy strategy;
    test::ScriptedRider rider(strategy);
    r.t.game.rideInput = &rider;
    EXPECT_TRUE(r.Start());
    Outcome outcome;
    for (int ticks = 0; s.ScreenMode == ScreenMode::Race && ticks < 6000;) {
        const std::uint32_t last = s.LastTick;
        while (s.ScreenMode == ScreenMode::Race && s.LastTick == last) RunOnce(r.t.game, 500);
        if (++ticks == 150) midway(r);
    }
    outcome.raceMs = s.LastTick - f.RaceStartTime;
    r.t.game.rideInput = nullptr;
    EXPECT_EQ(s.ScreenMode, ScreenMode::Result);
    for (int k = 0; k <= 9; ++k) {
        outcome.order.push_back(f.FinishOrder[k]);
        outcome.distances.push_back(f.DistanceRun[k]);
        outcome.lanes.push_back(f.Lane[k]);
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
        race::Field& f = r.f;
        // Between two ticks, as a real focus change comes.
        r.t.platform.QueueFocus(false, 40);
        RunLoopFor(r, 50);
        const std::uint32_t lastTick = s.LastTick;
        const int distance = f.DistanceRun[f.PlayerSlot];
        const int waitsBefore = r.t.platform.waits;
        RunLoopFor(r, 30000);
        EXPECT_EQ(s.ScreenMode, ScreenMode::Race);
        EXPECT_EQ(s.LastTick, lastTick) << "a tick ran without the focus";
        EXPECT_EQ(f.DistanceRun[f.PlayerSlot], distance);
        EXPECT_LE(r.t.platform.waits - waitsBefore, 80) << "the held loop does not sleep";
        r.t.platform.QueueFocus(true);
        r.t.Pump();
    });
    EXPECT_EQ(away, plain);
}

void PressKey(test::RaceScreen& r, int key, int shift) {
    r.t.platform.QueueKeyRelease(key, shift);
    r.t.Pump();
}

// P or Pause holds the race as a focus loss does: no tick, the clock and the music stopped,
// the loop asleep, a mark at the top; the same key goes on from the same tick. The race
// then ends as it would have unpaused, with the same random draws.
TEST(RaceHoldTest, APausedRaceEndsAsAnUnpausedOne) {
    const Outcome plain = RunRace([](test::RaceScreen&) {});
    struct Case {
        int key;
        int shift;
    };
    for (const Case c : {Case{'P', 0}, Case{platform::kKeyPause, 0}, Case{'P', platform::kShiftBit}}) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " shift " << c.shift);
        std::array<std::uint32_t, 4> wordsBefore{};
        std::array<std::uint32_t, 4> wordsAfter{};
        const Outcome paused = RunRace([&](test::RaceScreen& r) {
            GameState& s = r.s;
            race::Field& f = r.f;
            present::Window& w = r.t.game.window;
            ASSERT_TRUE(r.t.platform.music.playing);
            const present::Surface before = r.t.Frame();
            wordsBefore = r.t.game.random.Words();
            PressKey(r, c.key, c.shift);
            ASSERT_TRUE(r.t.game.paused);
            EXPECT_FALSE(w.CursorHidden()) << "the paused player has no pointer";
            // Clicks and the pointer while paused are no ride.
            r.t.platform.MoveCursor(630, 20);
            r.t.platform.QueueMouseRelease(platform::kLeftButton);
            r.t.platform.QueueMouseRelease(platform::kRightButton);
            r.t.Pump();
            const std::uint32_t lastTick = s.LastTick;
            const std::uint32_t clock = r.t.game.Now();
            const int distance = f.DistanceRun[f.PlayerSlot];
            const int waitsBefore = r.t.platform.waits;
            RunLoopFor(r, 30000);
            EXPECT_EQ(s.ScreenMode, ScreenMode::Race);
            EXPECT_EQ(s.LastTick, lastTick) << "a tick ran while paused";
            EXPECT_EQ(r.t.game.Now(), clock);
            EXPECT_EQ(f.DistanceRun[f.PlayerSlot], distance);
            EXPECT_FALSE(r.t.platform.music.playing);
            EXPECT_LE(r.t.platform.waits - waitsBefore, 80) << "the paused loop does not sleep";
            // The mark, and nothing else of the race hidden or changed.
            ASSERT_TRUE(w.topMark.visible);
            const present::Surface& held = r.t.Frame();
            const present::Surface& mark = w.topMark.picture;
            const int x0 = w.topMark.left;
            const int y0 = w.topMark.top;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    const bool inMark = x >= x0 && y >= y0 && x < x0 + mark.Width() && y < y0 + mark.Height();
                    ASSERT_EQ(held.Pixel(x, y), inMark ? mark.Pixel(x - x0, y - y0) : before.Pixel(x, y))
                        << "at (" << x << ", " << y << ")";
                }
            // Above the race's name and the tutorial's panel, clear of the replay's own mark.
            EXPECT_LE(y0 + mark.Height(), 37);
            EXPECT_TRUE(present::Intersection(present::Rect{x0, y0, x0 + mark.Width(), y0 + mark.Height()},
                                              race::kReplayMarkBox)
                            .Empty());
            int white = 0;
            for (int y = 0; y < mark.Height(); ++y)
                for (int x = 0; x < mark.Width(); ++x) white += mark.Pixel(x, y) == present::kWhite;
            EXPECT_GT(white, 2 * (mark.Width() + mark.Height()) + 20) << "no text in the mark";
            PressKey(r, c.key, c.shift);
            EXPECT_FALSE(r.t.game.paused);
            EXPECT_FALSE(w.topMark.visible);
            EXPECT_TRUE(w.CursorHidden());
            EXPECT_TRUE(r.t.platform.music.playing);
            wordsAfter = r.t.game.random.Words();
        });
        EXPECT_EQ(paused, plain);
        EXPECT_EQ(wordsAfter, wordsBefore) << "the pause drew random numbers";
    }
}

// With Ctrl or Alt, P is no pause.
TEST(RaceHoldTest, PWithCtrlOrAltDoesNotPause) {
    test::RaceScreen r{{.lastRunner = 5, .distance = 2000, .playerSlot = 2}};
    ASSERT_TRUE(r.Start());
    RunLoopFor(r, 1000);
    for (const int shift :
         {platform::kCtrlBit, platform::kAltBit, platform::kCtrlBit | platform::kShiftBit}) {
        PressKey(r, 'P', shift);
        EXPECT_FALSE(r.t.game.paused) << "shift " << shift;
        const std::uint32_t lastTick = r.s.LastTick;
        RunLoopFor(r, 300);
        EXPECT_NE(r.s.LastTick, lastTick) << "shift " << shift;
    }
}

// A focus change does not end a pause; leaving the race with Esc does, and the title is not held.
TEST(RaceHoldTest, APauseOutlastsAFocusChangeAndEndsWithItsScreen) {
    test::RaceScreen r{{.lastRunner = 5, .distance = 2000, .playerSlot = 2}};
    ASSERT_TRUE(r.Start());
    RunLoopFor(r, 1000);
    PressKey(r, 'P', 0);
    r.t.platform.QueueFocus(false);
    r.t.platform.QueueFocus(true);
    r.t.Pump();
    const std::uint32_t lastTick = r.s.LastTick;
    RunLoopFor(r, 1000);
    EXPECT_TRUE(r.t.game.paused);
    EXPECT_TRUE(r.t.game.held);
    EXPECT_EQ(r.s.LastTick, lastTick) << "the focus coming back ended the pause";
    PressKey(r, platform::kKeyEscape, 0);
    RunLoopFor(r, 300);
    EXPECT_EQ(r.s.ScreenMode, ScreenMode::Title);
    EXPECT_FALSE(r.t.game.paused);
    EXPECT_FALSE(r.t.game.held);
    EXPECT_FALSE(r.t.game.window.topMark.visible);
    EXPECT_TRUE(r.t.platform.music.playing);
    // P on the title is nothing.
    PressKey(r, 'P', 0);
    EXPECT_FALSE(r.t.game.paused);
}

// Ridden with the mouse: the pointer is the other window's while away, or the player's while
// paused, and the race reads it against the centre again on the way back.
class RacePointerHoldTest : public ::testing::TestWithParam<test::HoldKind> {};

TEST_P(RacePointerHoldTest, ThePointerIsLeftAloneWhileHeldAndCentredOnReturn) {
    test::RaceScreen r{{.lastRunner = 5, .distance = 2000, .playerSlot = 2}};
    ASSERT_TRUE(r.Start());
    RunLoopFor(r, 1000);
    test::BeginHold(r.t, GetParam());
    r.t.platform.warps.clear();
    // The player drags the pointer about in the other window, or over the paused race, and
    // clicks: no whip is kept for later.
    r.t.platform.MoveCursor(630, 20);
    r.t.platform.QueueMouseRelease(platform::kRightButton);
    RunLoopFor(r, 30000);
    EXPECT_TRUE(r.t.platform.warps.empty()) << "the pointer was moved while held";
    EXPECT_EQ(r.t.platform.warpsWithoutFocus, 0);
    test::EndHold(r.t, GetParam());
    EXPECT_EQ(r.t.game.liveMouse.Pending(), Whip::None) << "a click while held is kept as a whip";
    ASSERT_FALSE(r.t.platform.warps.empty());
    EXPECT_EQ(r.t.platform.warps.front(), (std::pair<int, int>{320, 240})) << "the pointer is not re-centred";
    const int lane = r.f.Lane[r.f.PlayerSlot];
    RunLoopFor(r, 1000);
    EXPECT_EQ(r.f.Lane[r.f.PlayerSlot], lane) << "the pointer left at the edge still steers";
}

INSTANTIATE_TEST_SUITE_P(Holds, RacePointerHoldTest,
                         ::testing::Values(test::HoldKind::FocusLost, test::HoldKind::Paused));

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
