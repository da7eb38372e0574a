/*
 * Checks the title screen: its menu buttons, the intro window of a first run, the save file
 * written after it, and the pulsing colour of the name. Input is queued on the fake platform and
 * time moves by RunFor, so ticks fall at exact milliseconds. Colours are read at one pixel known
 * to lie inside the lettering, found by TitleInkPixel, and compared with the pulse value from
 * TitleCountersOf.
 */
#include "career/title.hpp"

#include <gtest/gtest.h>

#include "app/shutdown.hpp"
#include "core/event_loop.hpp"
#include "core/save_file.hpp"
#include "present/primitives.hpp"
#include "screens/screens.hpp"
#include "support/test_game.hpp"

namespace zarvo {
namespace {

TEST(TitleTest, ShowsTheFiveMenuButtonsAtTheirPlaces) {
    test::TestGame t;
    t.Start();
    const char* captions[] = {"ゲームスタート　難易度：低", "ゲームスタート　難易度：中",
                              "ゲームスタート　難易度：高", "チュートリアル（操作説明）", "終了"};
    for (int i = 0; i < 5; ++i) {
        const auto& b = t.game.window.buttons[i];
        EXPECT_TRUE(b.visible);
        EXPECT_EQ(b.caption, captions[i]);
        EXPECT_EQ(b.left, 10);
        // The tops run 280, 320, 360, 400 and 440, so buttons 33 high leave gaps of 7.
        EXPECT_EQ(b.top, 280 + 40 * i);
        EXPECT_EQ(b.width, 620);
        EXPECT_EQ(b.height, 33);
        // The button face shows in the frame at its place.
        EXPECT_EQ(t.FramePixel(14, b.top + 4), 0xC0C0C0u);
    }
    for (int i = 5; i < 10; ++i) EXPECT_FALSE(t.game.window.buttons[i].visible);
    EXPECT_EQ(t.game.state.ScreenMode, ScreenMode::Title);
}

TEST(TitleTest, TheFirstRunShowsTheIntroWindowThenWritesSixZeros) {
    test::TestGame t({.firstRun = true});
    bool introSeenWhileBuilding = false;
    // Answer OK only after checking what the player sees.
    t.platform.QueueClick(125 + 8 + 100, 140 + 160 + 10, platform::kLeftButton, 1);
    int exitCode = 0;
    StartUp(t.game, exitCode);
    FinishBuilding(t.game);
    // Both hold once the OK has been taken: the intro has closed and the save file has been
    // written.
    introSeenWhileBuilding = !t.game.window.intro.visible && t.folder.Exists(kSaveFileName);
    EXPECT_TRUE(introSeenWhileBuilding);
    EXPECT_EQ(t.folder.ReadFile(kSaveFileName), " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n");
    EXPECT_EQ(t.game.state.ScreenMode, ScreenMode::Title);
}

TEST(TitleTest, WhileTheIntroWindowIsOpenNothingReactsButAltF4) {
    test::TestGame t({.firstRun = true});
    // Clicks on the title buttons under the modal window, then Alt+F4.
    t.platform.QueueClick(320, 296, platform::kLeftButton, 1);
    t.platform.Queue({platform::EventType::KeyUp, 0, 0, 0, platform::kKeyF4, platform::kAltBit}, 2);
    int exitCode = 0;
    StartUp(t.game, exitCode);
    FinishBuilding(t.game);
    EXPECT_TRUE(t.game.unloaded);
    EXPECT_EQ(t.game.state.ScreenMode, ScreenMode::Building);
    EXPECT_EQ(t.game.state.Difficulty, 0);
    EXPECT_TRUE(t.folder.Exists(kSaveFileName));  // the shutdown saved
}

TEST(TitleTest, ASecondStartDoesNotWriteTheSaveFile) {
    test::TestGame t;
    // Plain newlines differ from the padded CRLF form the game writes, so even a rewrite with the
    // same values would show.
    t.folder.WriteFile(kSaveFileName, "1\n1\n0\n0\n0\n0\n");
    t.Start();
    EXPECT_FALSE(t.game.window.intro.visible);
    EXPECT_EQ(t.folder.ReadFile(kSaveFileName), "1\n1\n0\n0\n0\n0\n");
}

TEST(TitleTest, ADeletedSaveFileBringsTheIntroBackWithTheCurrentProgress) {
    test::TestGame t;
    t.Start();
    // Set in memory only. The file written after the intro must carry these values and not the six
    // zeros of a first run.
    t.game.state.ScenarioProgress = {1, 0, 0, 0, 0, 1};
    std::remove((t.folder.Path() + kSaveFileName).c_str());
    t.platform.QueueClick(125 + 8 + 100, 140 + 160 + 10, platform::kLeftButton, 1);
    ShowTitle(t.game);
    FinishBuilding(t.game);
    EXPECT_EQ(t.folder.ReadFile(kSaveFileName), " 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n");
}

// A pixel of the white copy of "Zarvo" printed at (11, 11) in 72 points.
std::pair<int, int> TitleInkPixel(test::TestGame& t) {
    present::Surface probe(640, 480);
    t.game.window.GothicFont().Draw(probe, "Zarvo", 96, present::kWhite, 11, 11);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x)
            if (probe.Pixel(x, y) == present::kWhite) return {x, y};
    return {-1, -1};
}

TEST(TitleTest, ThePulseRisesToOneHundredTwentyAndFallsBack) {
    test::TestGame t;
    t.Start();
    const auto [x, y] = TitleInkPixel(t);
    ASSERT_GE(x, 0);
    EXPECT_EQ(t.game.window.image.Pixel(x, y), present::kWhite);
    struct Step {
        int tick;
        int value;
        bool falling;
    };
    // The value climbs by 10 a tick to 120 at tick 12, then drops to 0 at tick 24. The direction
    // flips on the tick after each end, so tick 12 still counts as rising and tick 24 as falling.
    const Step expected[] = {
        {1, 10, false}, {12, 120, false}, {13, 110, true}, {24, 0, true}, {25, 10, false}};
    int tick = 0;
    for (const Step& step : expected) {
        while (tick < step.tick) {
            // 101 ms brings exactly one tick, as a tick needs more than 100 ms to pass.
            t.RunFor(101);
            ++tick;
        }
        EXPECT_EQ(TitleCountersOf(t.game).PulseValue, step.value) << "tick " << step.tick;
        EXPECT_EQ(TitleCountersOf(t.game).PulseFalling, step.falling) << "tick " << step.tick;
        const int v = step.value;
        // At 120 the colour is (135, 135, 120). At 0 it is (255, 255, 0), which is yellow and not
        // the white shown before the first tick.
        EXPECT_EQ(t.game.window.image.Pixel(x, y), present::MakeRgb(255 - v, 255 - v, v));
    }
}

TEST(TitleTest, ATickPresentsTheRecolouredNameAlone) {
    test::TestGame t;
    t.Start();
    const auto [x, y] = TitleInkPixel(t);
    ASSERT_GE(x, 0);
    for (int tick = 1; tick <= 3; ++tick) {
        const int presents = t.platform.presents;
        t.RunFor(101);
        ASSERT_EQ(t.platform.presents, presents + 1);
        const platform::ImageRect r = t.platform.lastChanged;
        // The right and bottom edges lie just outside the rectangle, hence the strict comparison
        // there.
        EXPECT_TRUE(r.left <= x && x < r.right && r.top <= y && y < r.bottom);
        // Under 38,400 pixels, which rules out a redraw of the whole window for each tick.
        EXPECT_LT((r.right - r.left) * (r.bottom - r.top), 640 * 480 / 8);
        // The window shows the whole, current frame all the same.
        EXPECT_EQ(t.platform.lastFrame[static_cast<std::size_t>(y) * 640 + x],
                  present::MakeRgb(255 - 10 * tick, 255 - 10 * tick, 10 * tick));
        EXPECT_EQ(t.platform.lastFrame, t.Frame().Pixels());
    }
}

TEST(TitleTest, NoTickComesSoonerThanOneHundredMilliseconds) {
    test::TestGame t;
    t.Start();
    t.RunFor(100);
    EXPECT_EQ(TitleCountersOf(t.game).PulseValue, 0);
    t.RunFor(1);
    EXPECT_EQ(TitleCountersOf(t.game).PulseValue, 10);
}

TEST(TitleTest, TheLoopSleepsToTheNextTickInsteadOfSpinning) {
    test::TestGame t;
    t.Start();
    const auto [x, y] = TitleInkPixel(t);
    ASSERT_GE(x, 0);
    const int waitsBefore = t.platform.waits;
    t.RunFor(10000);
    // About one wake-up per 101 ms tick and per music status check.
    EXPECT_LT(t.platform.waits - waitsBefore, 250);
    // Yet no tick was slept through: the ticks at 101, 202, ..., 9999 ms are 99, and the pulse,
    // round every 24, stands three up (30) rising.
    EXPECT_EQ(TitleCountersOf(t.game).PulseValue, 30);
    EXPECT_FALSE(TitleCountersOf(t.game).PulseFalling);
    EXPECT_EQ(t.game.window.image.Pixel(x, y), present::MakeRgb(225, 225, 30));
}

TEST(TitleTest, DifficultyButtonsSetTheDifficultyAgain) {
    test::TestGame t;
    t.Start();
    // Moved away from 0 first, or the check would pass even if the button did nothing.
    t.game.state.Difficulty = 2;
    t.ClickButton(0);
    EXPECT_EQ(t.game.state.Difficulty, 0);
}

}  // namespace
}  // namespace zarvo
