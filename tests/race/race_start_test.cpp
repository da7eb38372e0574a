/*
 * Follows a race from its start through the ready pause to the first tick, on a fake platform that
 * records frames, sounds, waits and pointer moves. Start runs the pause to its end, and the tests
 * then read the recorded calls, the race field and single pixels of the window. Events queued
 * beforehand arrive while the pause runs, which shows what it drops and what it obeys.
 */
#include <gtest/gtest.h>

#include "core/race_field.hpp"
#include "present/primitives.hpp"
#include "race_screen.hpp"

namespace zarvo {
namespace {

using present::Rgb;

using present::kBlack;
using present::kWhite;

class RaceStartTest : public ::testing::Test {
  protected:
    Rgb FrameAt(int x, int y) { return r.t.FramePixel(x, y); }
    // The references below point into this member, so it has to be declared, and thus built,
    // before them.
    test::RaceScreen r{{.lastRunner = 7, .distance = 2000, .playerSlot = 0}};
    GameState& s = r.s;
    race::Field& f = r.f;
    present::Window& w = r.t.game.window;
};

TEST_F(RaceStartTest, OpensTheRaceAfterTheReadyPause) {
    // Both counters are read before Start, so the differences cover the building of the screen and
    // the pause together.
    const std::uint32_t before = r.t.platform.now;
    const int waitsBefore = r.t.platform.waits;
    ASSERT_TRUE(r.Start());
    EXPECT_EQ(s.ScreenMode, ScreenMode::Race);
    EXPECT_GE(r.t.platform.now - before, 1500u);
    EXPECT_LT(r.t.platform.now - before, 1600u);
    // The pause sleeps rather than spinning.
    EXPECT_LT(r.t.platform.waits - waitsBefore, 20);
    ASSERT_FALSE(r.t.platform.waves.commands.empty());
    const auto& start = r.t.platform.waves.commands.back();
    EXPECT_EQ(start.path, s.AppPath + "Data/Snd_00.dat");
    EXPECT_FALSE(start.loop);
    EXPECT_FALSE(start.fallback);
    ASSERT_FALSE(r.t.platform.warps.empty());
    // The middle of the 640 x 480 window is the pointer's neutral place: it neither steers nor
    // counts as an urge when the first tick reads it.
    EXPECT_EQ(r.t.platform.warps.back(), (std::pair<int, int>{320, 240}));
    EXPECT_TRUE(r.t.platform.cursorHidden);
    // The clocks start when the pause is over; otherwise its 1500 ms would count towards the first
    // tick and the hoof sound.
    EXPECT_EQ(s.LastTick, r.t.platform.now);
    EXPECT_EQ(f.RaceStartTime, r.t.platform.now);
    EXPECT_EQ(f.RaceSoundStage, race::RaceSound::None);
    EXPECT_TRUE(w.mapBox.visible);
    EXPECT_EQ(w.mapBox.left, 300);
    EXPECT_EQ(w.mapBox.top, 352);
    EXPECT_TRUE(w.picMAP.persistent);
}

TEST_F(RaceStartTest, DrawsTheFixedLayout) {
    // The style has to be set before Start, which draws its name.
    f.Runners[0].RunningStyle = 5;
    ASSERT_TRUE(r.Start());
    // Panels: a white outline, black, a second white outline.
    struct Corner {
        int x;
        int y;
    };
    // Each step goes one pixel diagonally inwards from a panel's top left corner, crossing
    // outline, gap and inner outline.
    for (const Corner c : {Corner{77, 120}, Corner{87, 349}, Corner{87, 381}, Corner{297, 349}}) {
        EXPECT_EQ(FrameAt(c.x, c.y), kWhite) << c.x << "," << c.y;
        EXPECT_EQ(FrameAt(c.x + 1, c.y + 1), kBlack) << c.x << "," << c.y;
        EXPECT_EQ(FrameAt(c.x + 2, c.y + 2), kWhite) << c.x << "," << c.y;
    }
    EXPECT_EQ(FrameAt(562, 325), kWhite);
    EXPECT_EQ(FrameAt(622, 434), kWhite);
    // The lamp's double ring round the (blue or red) lamp.
    EXPECT_EQ(FrameAt(187 + 12, 360), kWhite);
    EXPECT_EQ(FrameAt(187 + 11, 360), kBlack);
    EXPECT_EQ(FrameAt(187 + 10, 360), kWhite);
    EXPECT_EQ(FrameAt(187, 360 - 12), kWhite);

    // The labels in white; on the plain black ground their black rims do not show.
    struct Label {
        const char* text;
        double points;
        int x;
        int y;
        int width;
    };
    for (const Label l : {Label{"有馬記念", 20, 1, 41, 110}, Label{"DIRECTION", 12, 11, 354, 72},
                          Label{"FRONT", 12, 131, 354, 40}, Label{"STAMINA", 12, 11, 384, 56},
                          Label{"テスト馬0", 12, 11, 414, 72}, Label{"先行", 12, 211, 414, 32}}) {
        const int height = present::PointsToPixels(l.points) + 2;
        EXPECT_TRUE(test::ShowsText(w, w.image, l.text, l.points, kWhite, kBlack, l.x, l.y, l.width, height))
            << l.text;
    }
}

TEST_F(RaceStartTest, TheStyleNamesByRunningStyle) {
    f.Runners[0].RunningStyle = 19;
    ASSERT_TRUE(r.Start());
    EXPECT_TRUE(test::ShowsText(w, w.image, "追込", 12, kWhite, kBlack, 211, 414, 32, 18));
}

TEST_F(RaceStartTest, ShowsTheFieldInTheGateWithReadyUntilTheFirstTick) {
    ASSERT_TRUE(r.Start());
    // The gate over the field, the player framed at window columns 299..341.
    EXPECT_EQ(FrameAt(80 + 218, 140), test::kGateColour);
    EXPECT_EQ(FrameAt(299, 131), kWhite);
    EXPECT_EQ(FrameAt(341, 163), kWhite);
    // "Ready!" was on the last frame shown before the race opened, below the marker.
    present::Surface shown(640, 480);
    // The last frame sent to the platform still holds the picture from the pause, whereas the
    // window's own image may already have moved on.
    shown.Pixels() = r.t.platform.lastFrame;
    // With white passed as the ground, the count is of pixels that are not white. The area has 290
    // x 80 = 23200, so a count below 23000 means more than 200 white ones.
    const int whiteBelowMarker = test::InkIn(shown, kWhite, 181, 165, 290, 80);
    EXPECT_LT(whiteBelowMarker, 290 * 80 - 200);  // some white: the text
    r.Tick();
    const present::Surface& after = r.t.Frame();
    EXPECT_EQ(test::InkIn(after, kWhite, 181, 165, 290, 80), 290 * 80);  // none left
}

TEST(RaceStartSlotTest, TheMarkerFollowsThePlayersGate) {
    // Gates are 10 pixels apart, so slot 15 puts the frame 150 below slot 0's: 131 becomes 281 and
    // 163 becomes 313, in the same columns.
    test::RaceScreen r{{.lastRunner = 15, .distance = 2000, .playerSlot = 15}};
    ASSERT_TRUE(r.Start());
    EXPECT_EQ(r.t.FramePixel(299, 281), kWhite);
    EXPECT_EQ(r.t.FramePixel(341, 313), kWhite);
    EXPECT_EQ(r.t.FramePixel(320, 281), kWhite);
}

TEST_F(RaceStartTest, ClicksAndEscDuringThePauseAreDropped) {
    r.t.platform.Queue({platform::EventType::MouseUp, 400, 200, platform::kRightButton, 0, 0}, 500);
    r.t.platform.Queue({platform::EventType::KeyDown, 0, 0, 0, platform::kKeyEscape, 0}, 700);
    r.t.platform.Queue({platform::EventType::KeyUp, 0, 0, 0, platform::kKeyEscape, 0}, 700);
    ASSERT_TRUE(r.Start());
    // The events must be gone from the queue as well as without effect. Left there, the click
    // would reach the first decision as a whip and Esc would end the race.
    EXPECT_FALSE(r.t.platform.HasPendingEvents());
    EXPECT_EQ(f.RideInput, race::Ride::OwnPace);
    EXPECT_EQ(r.t.game.liveMouse.Pending(), Whip::None);
    EXPECT_EQ(s.ScreenMode, ScreenMode::Race);
}

TEST_F(RaceStartTest, AltF4DuringThePauseQuits) {
    r.t.platform.Queue({platform::EventType::KeyDown, 0, 0, 0, platform::kKeyF4, platform::kAltBit}, 600);
    r.t.platform.Queue({platform::EventType::KeyUp, 0, 0, 0, platform::kKeyF4, platform::kAltBit}, 600);
    // Closing the window is the one request here that the pause obeys: Start reports false and the
    // race screen is never reached.
    EXPECT_FALSE(r.Start());
    EXPECT_TRUE(r.t.game.unloaded);
    EXPECT_NE(s.ScreenMode, ScreenMode::Race);
}

}  // namespace
}  // namespace zarvo
