/*
 * Checks pixel by pixel how a race is drawn: the 480 by 200 view of turf, runners and gate, the
 * course map with its dot, and the indicators under the view. The tests write distances, lanes and
 * poses into the race field, call a drawing function and read colours back. View tests use
 * coordinates inside the view, indicator tests those of the window, where the view begins at
 * column 80, row 123. The map carries CourseSection from one drawing to the next, so its tests
 * draw in running order or set the section by hand.
 */
#include "race/race_view.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/race_field.hpp"
#include "present/primitives.hpp"
#include "race/race_layout.hpp"
#include "race/race_tick.hpp"
#include "race_screen.hpp"

namespace zarvo {
namespace {

using present::Rgb;
using race::ComposeRaceView;
using race::PoseRow;
using test::SheetColour;
using test::TurfColour;

TEST(PoseRowTest, TheTableOfRowsWithRowFiveOrSevenForStrongUrging) {
    const int rows[5][4] = {{0, 1, 2, 3}, {4, 5, 2, 3}, {6, 5, 2, 3}, {8, 9, 10, 11}, {6, 7, 12, 13}};
    for (int state = 0; state < 5; ++state) {
        for (int frame = 0; frame < 4; ++frame) {
            EXPECT_EQ(PoseRow(race::Ride{state}, frame, false), rows[state][frame]) << state << " " << frame;
            // The finish view differs in one cell: state 2 on frame 1 takes row 7 instead of row
            // 5. The other nineteen cells must be the same in both views.
            const int finish = state == 2 && frame == 1 ? 7 : rows[state][frame];
            EXPECT_EQ(PoseRow(race::Ride{state}, frame, true), finish) << state << " " << frame;
        }
    }
}

// Eight runners, slots 0 to 7, over 2000 with the player in slot 2. The tests depend on these
// values: the scrolling view places runners by their distance from slot 2, the finish view by
// their distance from 2000.
class RaceViewTest : public ::testing::Test {
  protected:
    Rgb View(int x, int y) { return r.s.ViewSurface.Pixel(x, y); }
    test::RaceScreen r{{.lastRunner = 7, .distance = 2000, .playerSlot = 2}};
    // These references point into r, so r has to be declared first; members are initialised in
    // declaration order.
    GameState& s = r.s;
    race::Field& f = r.f;
};

// In the scrolling view a runner's left column is 219 plus its distance minus the player's, and
// its sprite is 42 columns by 32 rows. Slot 5 is 1100 - 1000 = 100 ahead and starts at 319; the
// runners left at 300 start at -481, out of sight.
TEST_F(RaceViewTest, ScrollingViewPlacesRunnersRelativeToThePlayer) {
    for (int i = 0; i <= 7; ++i) f.DistanceRun[i] = 300;  // everyone past the gate, off to the left
    f.DistanceRun[2] = 1000;
    f.Lane[2] = 20;
    f.DistanceRun[5] = 1100;
    f.Lane[5] = 60;
    f.RideState[5] = race::Ride::StrongUrge;
    f.AnimFrame[5] = 1;
    f.DistanceRun[6] = 780;  // 220 behind: one column cut off
    f.Lane[6] = 120;
    ComposeRaceView(r.t.game, false);

    // The player's horse stays at columns 219..260, its row the lane + 8.
    EXPECT_EQ(View(219, 28), SheetColour(2, 0));
    EXPECT_EQ(View(260, 59), SheetColour(2, 0));
    EXPECT_NE(View(261, 28), SheetColour(2, 0));
    EXPECT_NE(View(219, 27), SheetColour(2, 0));
    // 100 ahead: columns 319..360, strong urging on frame 1 is row 5 here.
    EXPECT_EQ(View(319, 68), SheetColour(5, 5));
    EXPECT_EQ(View(360, 99), SheetColour(5, 5));
    // The turf starts at offset 1000 % 48 = 40 and begins again at column 288, so column 318 shows
    // strip column 40 + 30 = 70.
    EXPECT_EQ(View(318, 68), TurfColour(1000 % 48 + 318 - 288));
    EXPECT_EQ(View(361, 68), TurfColour(1000 % 48 + 361 - 288));
    // Slot 6 starts at 219 - 220 = -1. Its first column is lost and the other 41 fill columns 0 to
    // 40, so turf returns at 41.
    EXPECT_EQ(View(0, 128), SheetColour(6, 0));
    EXPECT_EQ(View(40, 128), SheetColour(6, 0));
    EXPECT_EQ(View(41, 128), TurfColour(1000 % 48 + 41));
}

// In the finish view the left column is 418 minus what is left to run. Slot 4 has 0 left and
// covers 418 to 459; the player has 400 left and covers 18 to 59.
TEST_F(RaceViewTest, FinishViewHoldsTheTurfAndShowsTheLine) {
    for (int i = 0; i <= 7; ++i) f.DistanceRun[i] = 500;
    f.DistanceRun[2] = 1600;
    f.DistanceRun[4] = 2000;  // exactly the distance: its nose on the post
    f.Lane[4] = 40;
    f.RideState[4] = race::Ride::StrongUrge;
    f.AnimFrame[4] = 1;
    ComposeRaceView(r.t.game, true);
    EXPECT_EQ(View(459, 48), SheetColour(4, 7));
    EXPECT_EQ(View(418, 48), SheetColour(4, 7));
    EXPECT_EQ(View(460, 48), TurfColour(460));
    EXPECT_EQ(View(417, 48), TurfColour(417));
    // The player 400 short of the line: columns 18..59.
    EXPECT_EQ(View(18, 28), SheetColour(2, 0));
    // The turf is expected from offset 0 and in one piece: the player's 1600 % 48 = 16 is not
    // applied, and column 479 shows strip column 479.
    EXPECT_EQ(View(0, 0), TurfColour(0));
    EXPECT_EQ(View(479, 0), TurfColour(479));
}

TEST_F(RaceViewTest, TheTurfScrollsByTheDistanceModuloTheStripPeriod) {
    // Lane 160 puts the sprites on rows 168 to 199, and a run of 300 is already past the gate, so
    // row 0 shows bare turf in each round.
    for (int i = 0; i <= 7; ++i) f.Lane[i] = 160;  // runners at the bottom, out of the way
    for (const int run : {300, 1000, 1007}) {
        for (int i = 0; i <= 7; ++i) f.DistanceRun[i] = run;
        ComposeRaceView(r.t.game, false);
        // The runs give offsets 12, 40 and 47, the last being the largest a period of 48 allows.
        // The second piece starts at column 288, six whole periods on, so the pattern continues
        // across the seam.
        const int o = run % 48;
        EXPECT_EQ(View(0, 0), TurfColour(o)) << run;
        EXPECT_EQ(View(287, 0), TurfColour(o + 287)) << run;
        EXPECT_EQ(View(288, 0), TurfColour(o)) << run;
        EXPECT_EQ(View(479, 0), TurfColour(o + 191)) << run;
    }
}

TEST_F(RaceViewTest, RunnersFurtherOutCoverTheOnesInsideAndEqualLanesGoBySlot) {
    for (int i = 0; i <= 7; ++i) {
        f.DistanceRun[i] = 300;
        f.Lane[i] = 150;
    }
    f.DistanceRun[2] = 1000;
    f.Lane[2] = 0;
    // Slot 0 further out than slot 1, both level with the player.
    f.DistanceRun[0] = 1000;
    f.Lane[0] = 50;
    f.DistanceRun[1] = 1000;
    f.Lane[1] = 40;
    // Slots 3 and 4 in one lane and at one distance: the higher slot is drawn last.
    f.DistanceRun[3] = 1100;
    f.Lane[3] = 100;
    f.DistanceRun[4] = 1100;
    f.Lane[4] = 100;
    ComposeRaceView(r.t.game, false);
    // Slot 0 covers rows 58 to 89 and slot 1 rows 48 to 79. Row 60 lies in both and must show slot
    // 0, the one with the larger lane; row 50 lies in slot 1 alone. Drawing by slot number would
    // put slot 1 on top.
    EXPECT_EQ(View(230, 60), SheetColour(0, 0));
    EXPECT_EQ(View(230, 50), SheetColour(1, 0));
    EXPECT_EQ(View(330, 110), SheetColour(4, 0));
}

TEST_F(RaceViewTest, TheGateStandsOverTheFieldUntilThePlayerHasLeftIt) {
    ComposeRaceView(r.t.game, false);
    for (const int y : {0, 20, 100, 199}) {
        EXPECT_EQ(View(218, y), test::kGateColour);
        EXPECT_EQ(View(261, y), test::kGateColour);
        EXPECT_NE(View(217, y), test::kGateColour);
        EXPECT_NE(View(262, y), test::kGateColour);
    }
    struct Case {
        int run;
        int column;
        bool gate;
    };
    // The gate spans columns 218 to 261 minus the player's distance. At 200 it covers 18 to 61, at
    // 261 just its last column is left at 0, and at 262 it is gone.
    for (const Case c : {Case{200, 18, true}, Case{200, 17, false}, Case{200, 61, true}, Case{200, 62, false},
                         Case{261, 0, true}, Case{262, 0, false}, Case{300, 0, false}}) {
        f.DistanceRun[2] = c.run;
        ComposeRaceView(r.t.game, false);
        EXPECT_EQ(View(c.column, 150) == test::kGateColour, c.gate) << c.run << " " << c.column;
    }
    // The finish view never shows the gate.
    f.DistanceRun[2] = 0;
    ComposeRaceView(r.t.game, true);
    EXPECT_NE(View(218, 0), test::kGateColour);
}

// The race's tick draws the view straight into the window: what the player sees there must be
// what the view, copied in, would show, runners and gate cut at the view's edges and nothing
// drawn outside it.
TEST_F(RaceViewTest, TheViewDrawnInTheWindowIsTheViewCopiedIn) {
    struct Case {
        const char* what;
        int player;
        int behind;  // slot 6, that far behind the player
        int ahead;   // slot 5, that far ahead
        int lane;    // of slots 5 and 6
        bool finish;
    };
    // With the player at 1000, a runner 230 behind starts at column -11 and one 240 ahead at 459,
    // so each loses part of its 42 columns. Lane 185 starts at row 193, which leaves 7 of the 32
    // rows.
    for (const Case c : {Case{"the gate cut at the left", 200, 30, 40, 20, false},
                         Case{"runners cut at both sides", 1000, 230, 240, 60, false},
                         Case{"a runner cut at the bottom", 1000, 5, 100, 185, false},
                         Case{"the finish view, one past the post", 1700, 390, 320, 100, true},
                         Case{"the finish view, one cut at the left", 1700, 440, 300, 0, true}}) {
        // The runners stand 5 apart in distance and 10 in lane, so their sprites overlap and a
        // different drawing order would show. Slots 2, 5 and 6 are set after the loop because it
        // writes them too.
        for (int i = 0; i <= 7; ++i) {
            f.DistanceRun[i] = c.player - 5 * i;
            f.Lane[i] = 10 * i;
        }
        f.DistanceRun[2] = c.player;
        f.DistanceRun[5] = c.player + c.ahead;
        f.DistanceRun[6] = c.player - c.behind;
        f.Lane[5] = c.lane;
        f.Lane[6] = c.lane;
        present::Window& w = r.t.game.window;
        // The same fill goes under both drawings, and the whole window is compared, so a pixel
        // that the direct drawing alone touches outside the view is counted.
        w.image.Fill(0x123456);
        ComposeRaceView(r.t.game, f, c.finish);
        race::CopyViewToWindow(w, s.ViewSurface);
        // Has to be a copy, taken before the window is filled again; a reference would compare the
        // image with itself.
        const present::Surface copied = w.image;
        w.image.Fill(0x123456);
        w.RefreshChanged();
        race::ComposeRaceViewInWindow(r.t.game, f, c.finish);
        // Mismatches are counted so that a failing case gives one message and not one for each
        // pixel.
        int wrong = 0;
        for (int y = 0; y < w.image.Height(); ++y) {
            for (int x = 0; x < w.image.Width(); ++x) wrong += w.image.Pixel(x, y) != copied.Pixel(x, y);
        }
        EXPECT_EQ(wrong, 0) << c.what;
        // The rectangle is given by its corners: 80 to 560 and 123 to 323, exactly the view's 480
        // by 200.
        EXPECT_EQ(w.DirtyRect(), (present::Rect{80, 123, 560, 323})) << c.what;
    }
}

// The course map: the dot, its sections and the remaining distance.
class CourseMapTest : public ::testing::Test {
  protected:
    void SetUp() override { race::OpenCourseMap(r.t.game.window); }
    const present::Surface& Map() { return r.t.game.window.picMAP.Image(); }
    // Takes the dot's centre. The bright centre and the darker red 5 pixels to the right and above
    // must all be there, so a stray red pixel is not taken for the dot.
    bool DotAt(int x, int y) {
        return Map().Pixel(x, y) == present::MakeRgb(255, 0, 0) &&
               Map().Pixel(x + 5, y) == present::MakeRgb(128, 0, 0) &&
               Map().Pixel(x, y - 5) == present::MakeRgb(128, 0, 0);
    }
    // Sets the length together with the section its start lies in: 1200 begins in 0, 1600 in 3,
    // 1800 in 5 and 2400 in 7.
    void Distance(int d) {
        f.RaceDistance = d;
        f.CourseSection = d <= 1400 ? 0 : d <= 1600 ? 3 : d <= 2000 ? 5 : 7;
    }
    // The distances at which the section changed, with the new section.
    std::vector<std::pair<int, int>> Transitions(int d) {
        Distance(d);
        std::vector<std::pair<int, int>> seen;
        // DrawCourseMap moves CourseSection on by itself, so the run has to grow in steps of 1 for
        // the recorded distances to be exact. The ten steps after the line would reveal a late
        // change.
        for (int run = 0; run <= d + 10; ++run) {
            const int before = f.CourseSection;
            race::DrawCourseMap(r.t.game, run);
            if (f.CourseSection != before) seen.emplace_back(run, f.CourseSection);
        }
        return seen;
    }
    test::RaceScreen r;
    GameState& s = r.s;
    race::Field& f = r.f;
};

TEST_F(CourseMapTest, ThePathOfEachDistance) {
    using Path = std::vector<std::pair<int, int>>;
    // Section 0 holds for the whole of 1200. The longer paths skip numbers: 1800 goes 5, 4, 1 and
    // 2400 goes 7, 6, 3, 2, 1.
    EXPECT_EQ(Transitions(1200), Path{});
    EXPECT_EQ(Transitions(1800), (Path{{598, 4}, {1094, 1}}));
    EXPECT_EQ(Transitions(2400), (Path{{398, 6}, {797, 3}, {1398, 2}, {1894, 1}}));
}

TEST_F(CourseMapTest, TheDotOnEachPartOfTheCourse) {
    struct Case {
        int distance;
        int section;
        int run;
        int x;
        int y;
    };
    // In sections 0 and 1 the dot's x is 280 minus a fifth of what is left to run: at 1100 of
    // 1800, 700 are left and x is 280 - 140 = 140.
    for (const Case c :
         {Case{1200, 0, 0, 40, 70}, Case{1200, 0, 1200, 280, 70}, Case{2400, 7, 0, 220, 70},
          Case{2400, 6, 600, 300, 40}, Case{2400, 3, 1000, 260, 10}, Case{2400, 2, 1600, 180, 34},
          Case{2400, 1, 2400, 280, 70}, Case{1800, 5, 0, 260, 10}, Case{1800, 4, 900, 140, 46},
          Case{1800, 1, 1100, 140, 70}}) {
        Distance(c.distance);
        // Must follow Distance(), which sets the starting section. Setting it by hand lets a case
        // begin in mid-course.
        f.CourseSection = static_cast<std::uint8_t>(c.section);
        race::DrawCourseMap(r.t.game, c.run);
        EXPECT_TRUE(DotAt(c.x, c.y)) << c.distance << " " << c.section << " " << c.run;
    }
}

TEST_F(CourseMapTest, ClearingTheBoxRemovesTheLastDot) {
    Distance(2400);
    race::DrawCourseMap(r.t.game, 0);
    // Running 100 moves the dot 20 columns, from 220 to 240. That is more than its reach, so the
    // plain course picture must be back at 220.
    race::DrawCourseMap(r.t.game, 100);
    EXPECT_TRUE(DotAt(240, 70));
    EXPECT_EQ(Map().Pixel(220, 70), r.t.game.window.picMAP.picture.Pixel(220, 70));
}

// Each tick puts back only what the last one drew on the map: over a whole race, the text
// getting shorter and the dot moving, the box must be what a map cleared whole would show.
TEST_F(CourseMapTest, RedrawnTickAfterTickTheBoxIsAsIfClearedWhole) {
    present::PictureHolder& map = r.t.game.window.picMAP;
    for (const int d : {1200, 2400}) {
        Distance(d);
        for (int run = 0; run <= d + 10; run += 7) {
            const race::MapSpot spot = race::SpotOnMap(f.CourseSection, run, d);
            race::DrawCourseMapAt(r.t.game, f, run, spot);
            const present::Surface redrawn = map.Image();
            // The first drawing went over the previous tick's; this clear makes the second one the
            // reference. Both get the same spot, so they can differ just in what was left behind.
            map.Clear();
            race::DrawCourseMapAt(r.t.game, f, run, spot);
            ASSERT_EQ(redrawn.Pixels(), map.Image().Pixels()) << d << " " << run;
            // The next SpotOnMap call has to start from the section this spot lies in.
            f.CourseSection = static_cast<std::uint8_t>(spot.section);
        }
    }
}

TEST_F(CourseMapTest, TheRemainingDistanceThenFinish) {
    present::Window& w = r.t.game.window;
    struct Case {
        int distance;
        int run;
        const char* text;
    };
    // The number is the distance minus the run, down to 1. From 0 on the word replaces it, so 1300
    // on a course of 1200 gives no negative number.
    for (const Case c :
         {Case{2400, 0, "Last 2400m"}, Case{2400, 1200, "Last 1200m"}, Case{2400, 2399, "Last 1m"},
          Case{2400, 2400, "Finish!"}, Case{1200, 1300, "Finish!"}}) {
        Distance(c.distance);
        race::DrawCourseMap(r.t.game, c.run);
        // The text lies on the course picture as it is at the top-left.
        present::Surface expected = w.picMAP.picture;
        // Drawn on a copy, so the picture behind the map stays as it is.
        w.GothicFont().Draw(expected, c.text, 16, present::kBlack, 0, 0);
        bool same = true;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 120; ++x) same = same && Map().Pixel(x, y) == expected.Pixel(x, y);
        }
        EXPECT_TRUE(same) << c.text;
    }
}

// The indicators under the view.
class IndicatorTest : public ::testing::Test {
  protected:
    Rgb At(int x, int y) { return r.t.game.window.image.Pixel(x, y); }
    test::RaceScreen r;
    present::Window& w = r.t.game.window;
};

TEST_F(IndicatorTest, TheStaminaBarShowsWhatIsLeftAndWhatCanBeHeld) {
    const Rgb red = present::kRed;
    const Rgb blue = present::kBlue;
    const Rgb black = present::kBlack;
    // Red reaches from column 90 to 90 plus the second argument, so 0 still leaves one red column.
    // Blue ends just before 190 plus 50 times the third argument: at 189 for 0 and at 239 for 1.
    race::DrawStaminaBar(w, 0, 0);
    EXPECT_EQ(At(90, 390), red);
    EXPECT_EQ(At(91, 390), blue);
    EXPECT_EQ(At(189, 390), blue);
    EXPECT_EQ(At(190, 390), black);
    EXPECT_EQ(At(289, 397), black);
    race::DrawStaminaBar(w, 75, 1);
    EXPECT_EQ(At(165, 384), red);
    EXPECT_EQ(At(166, 384), blue);
    EXPECT_EQ(At(239, 397), blue);
    EXPECT_EQ(At(240, 397), black);
    race::DrawStaminaBar(w, 200, 2);
    EXPECT_EQ(At(290, 390), red);
    EXPECT_NE(At(291, 390), red);
    EXPECT_NE(At(200, 383), red);
    EXPECT_NE(At(200, 398), red);
}

TEST_F(IndicatorTest, TheFrontLampIsRedWithARunnerAheadAndBlueOtherwise) {
    race::Field& f = r.f;
    f.DistanceRun = {};
    f.DistanceRun[0] = 500;
    f.Lane[0] = 0;
    f.DistanceRun[3] = 900;
    // A lane difference of 4 still counts as ahead; at 5, set below, the lamp turns blue though no
    // distance has changed.
    f.Lane[3] = 4;
    f.Lane[f.PlayerSlot] = 0;
    race::DrawRaceTick(r.t.game, race::SteerStraight);
    EXPECT_EQ(At(187, 360), present::kRed);
    EXPECT_EQ(At(187 + 9, 360), present::kRed);
    f.Lane[3] = 5;
    race::DrawRaceTick(r.t.game, race::SteerStraight);
    EXPECT_EQ(At(187, 360), present::kBlue);
}

TEST_F(IndicatorTest, TheArrowShowsTheSteering) {
    struct Case {
        int steering;
        const char* arrow;
    };
    for (const Case c :
         {Case{race::SteerInward, "↑"}, Case{race::SteerStraight, "→"}, Case{race::SteerOutward, "↓"}}) {
        // The inward arrow goes first each time, so the arrow under test has to replace an older
        // one and not mix with it.
        race::DrawSteeringArrow(w, race::SteerInward);
        race::DrawSteeringArrow(w, c.steering);
        EXPECT_TRUE(
            test::ShowsText(w, w.image, c.arrow, 12, present::kWhite, present::kBlack, 92, 353, 18, 17))
            << c.arrow;
    }
}

TEST_F(IndicatorTest, ThePlayerMarkerInTheFinishViewMovesAndIsCutAtTheLeftEdge) {
    race::Field& f = r.f;
    const Rgb white = present::kWhite;
    const int lane = f.Lane[f.PlayerSlot];
    // The view's top at 123, plus the 8 rows between a lane and its sprite, plus the lane.
    const int y = 131 + lane;
    const auto markerAt = [&](int run) {
        for (int i = 0; i <= f.LastRunner; ++i) f.DistanceRun[i] = 100;  // the others far off the view
        f.DistanceRun[f.PlayerSlot] = run;
        // Removes the previous marker, whose white would otherwise disturb the next checks.
        w.Clear();
        race::DrawRaceTick(r.t.game, race::SteerStraight);
    };
    // Exactly 480 to go: the finish view, the horse 62 columns left of the view.
    markerAt(2000 - 480);
    // InkIn counts the pixels that differ from the given colour, so a full count means that none
    // is white.
    EXPECT_EQ(test::InkIn(w.image, white, 80, y, 480, 33), 480 * 33);  // no white at all
    markerAt(2000 - 440);                                              // x = -22: cut
    // The frame is 43 columns by 33 rows and covers view columns -22 to 20. Its right side falls
    // on window column 100, while column 80 is empty halfway down because the left side is cut
    // away.
    EXPECT_EQ(At(80, y), white);
    EXPECT_EQ(At(100, y), white);
    EXPECT_NE(At(101, y), white);
    EXPECT_EQ(At(100, y + 16), white);
    EXPECT_EQ(At(100, y + 32), white);
    EXPECT_NE(At(80, y + 16), white);
    markerAt(2000 + 19);  // x = 437: the whole frame still in
    EXPECT_EQ(At(517, y), white);
    EXPECT_EQ(At(559, y + 32), white);
    EXPECT_EQ(At(517, y + 16), white);
    // At 19 past the line the frame ends on view column 479, the last one. One step further it is
    // left out whole, not cut as on the left.
    markerAt(2000 + 20);
    EXPECT_EQ(test::InkIn(w.image, white, 80, y, 480, 33), 480 * 33);
    // In the scrolling view it frames window columns 299..341.
    markerAt(1000);
    EXPECT_EQ(At(299, y), white);
    EXPECT_EQ(At(341, y + 32), white);
    EXPECT_EQ(At(299, y + 16), white);
}

}  // namespace
}  // namespace zarvo

namespace zarvo {
namespace {

// A player who finishes early runs on while the field comes home: the dot leaves the map.
TEST(CourseMapEdgeTest, TheDotMayRunOffTheMapAfterTheLine) {
    test::RaceScreen r;
    race::OpenCourseMap(r.t.game.window);
    r.f.RaceDistance = 2400;
    for (const int section : {0, 1}) {
        r.f.CourseSection = static_cast<std::uint8_t>(section);
        // No pixel is checked here: each drawing has to get through with the dot moving ever
        // further right, and the section must not change.
        for (int run = 2400; run <= 4800; run += 7) race::DrawCourseMap(r.t.game, run);
    }
    EXPECT_EQ(r.f.CourseSection, 1);
}

}  // namespace
}  // namespace zarvo
