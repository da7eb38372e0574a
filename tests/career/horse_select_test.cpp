/*
 * Plays the horse screen through simulated clicks and checks what comes out in three places: the
 * game state, the window's buttons and the pixels of the drawn frame. OnHorseScreen clicks its way
 * in from the start, so a test begins with no horse picked. From there buttons 0 to 4 pick a
 * horse, 8 goes back and 9 decides. A pick starts the animation, whose progress is read from
 * HorseSelectCountersOf, and NextStep advances it one step at a time so that a frame can be
 * compared with the sheet.
 */
#include "career/horse_select.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/race_field.hpp"
#include "data/horse_record.hpp"
#include "present/font.hpp"
#include "present/primitives.hpp"
#include "screens/screens.hpp"
#include "support/field_fixtures.hpp"
#include "support/screen_text.hpp"
#include "support/test_game.hpp"
#include "text/utf8.hpp"

namespace zarvo {
namespace {

using present::kWhite;
using present::kYellow;

// One hexadecimal digit per animation step, naming the row of the horse sheet to show; a to d are
// rows 10 to 13.
constexpr std::string_view kRunCycle = "0123452301236723012389ab012367cd";

// A game on the horse screen of `scenario`, over a plain black background.
struct OnHorseScreen {
    // The scenario number doubles as its button's index. Own horses must be installed before
    // button 9 opens the horse screen, which shows them; null keeps the game's own.
    explicit OnHorseScreen(int scenario = 0, test::ScenarioFixture* horses = nullptr) {
        t.Start();
        t.ClickButton(0);  // difficulty: low
        if (horses) horses->Install(t.game);
        t.ClickButton(scenario);
        t.ClickButton(9);
    }
    bool Shows(std::string_view text, double points, present::Rgb colour, int x, int y) {
        return test::ShowsText(t.game.window, t.Frame(), text, points, colour, x, y);
    }
    // Ink in the box (x1, y1)-(x2, y2) of the frame.
    int Ink(int x1, int y1, int x2, int y2) { return test::CountOther(t.Frame(), x1, y1, x2, y2, 0); }
    // Runs until the animation has made exactly one more step.
    void NextStep() {
        // Time moves in slices of 10 and the counter is read after each, so the loop stops at the
        // first change. It gives up after 20 slices, for instance when no horse is picked, so a
        // test that depends on the step should check AnimStep itself.
        const int before = HorseSelectCountersOf(t.game).AnimStep;
        for (int i = 0; i < 20 && HorseSelectCountersOf(t.game).AnimStep == before; ++i) t.RunFor(10);
    }
    test::TestGame t{{.withGameData = false}};
};

// Counts characters, not bytes: a kana or kanji takes three bytes in UTF-8, so nine of them make a
// string of size 27.
int CodePoints(const std::string& text) {
    return static_cast<int>(text::DecodeUtf8(text).size());
}

TEST(HorseSelect, OneButtonPerRideableHorseWithItsFullName) {
    OnHorseScreen s(2);
    const GameState& g = s.t.game.state;
    const race::Field& f = race::FieldOf(s.t.game);
    EXPECT_EQ(g.ScreenMode, ScreenMode::HorseSelect);
    for (int k = 0; k < 5; ++k) {
        const auto& b = s.t.game.window.buttons[static_cast<std::size_t>(k)];
        EXPECT_TRUE(b.visible);
        EXPECT_EQ(b.caption, data::HorseNameOf(s.t.game.tables.Rideable(2, k)));
        EXPECT_EQ(CodePoints(b.caption), 9);  // the fill is kept
        EXPECT_EQ(b.left, 10);
        // The pitch equals the height, so the buttons touch: their tops are 50, 83, 116, 149 and
        // 182.
        EXPECT_EQ(b.top, 50 + 33 * k);
        EXPECT_EQ(b.width, 620);
        EXPECT_EQ(b.height, 33);
        EXPECT_EQ(f.Runners[static_cast<std::size_t>(k)].Name, b.caption);
    }
    const auto& back = s.t.game.window.buttons[8];
    EXPECT_TRUE(back.visible);
    EXPECT_EQ(back.caption, "戻る");
    EXPECT_EQ(back.left, 550);
    EXPECT_EQ(back.top, 440);
    EXPECT_EQ(back.width, 80);
    EXPECT_EQ(back.height, 33);
    EXPECT_TRUE(s.Shows("騎乗馬を選んで下さい", 24, kWhite, 1, 1));
}

TEST(HorseSelect, NoAnimationNorDecideBeforeAPick) {
    OnHorseScreen s;
    s.t.RunFor(1000);
    // Zero means no horse; picks are counted from 1 here, so button 2 gives 3.
    EXPECT_EQ(HorseSelectCountersOf(s.t.game).ShownHorse, 0);
    EXPECT_FALSE(s.t.game.window.buttons[9].visible);
    // This rectangle takes in the box's outlines, which the checks at x = 336 and 338 find once a
    // horse is picked.
    EXPECT_EQ(s.Ink(336, 247, 544, 413), 0);
    s.t.ClickButton(1);
    s.t.RunFor(100);
    EXPECT_EQ(s.t.FramePixel(338, 300), present::kWhite);  // the animation box's inner outline
    EXPECT_EQ(s.t.FramePixel(336, 300), present::kWhite);
    const auto& decide = s.t.game.window.buttons[9];
    EXPECT_TRUE(decide.visible);
    EXPECT_EQ(decide.caption, "決定");
    EXPECT_EQ(decide.left, 250);
    EXPECT_EQ(decide.width, 300);
}

TEST(HorseSelect, TheBoxShowsTheHorsesCellMagnifiedFrameByFrame) {
    OnHorseScreen s;
    s.t.ClickButton(3);
    const present::Surface& sheet = s.t.game.state.SheetSurface;
    for (int step = 0; step < 12; ++step) {
        s.NextStep();
        // The counter runs one ahead of the picture: when it reads step + 1, the frame on view is
        // the one at index step of the cycle.
        ASSERT_EQ(HorseSelectCountersOf(s.t.game).AnimStep, step + 1);
        const char digit = kRunCycle[static_cast<std::size_t>(step)];
        const int frame = digit <= '9' ? digit - '0' : digit - 'a' + 10;
        const present::Surface& shown = s.t.Frame();
        int mismatches = 0;
        for (int sy = 0; sy < 32; ++sy) {
            for (int sx = 0; sx < 42; ++sx) {
                // The middle of the magnified pixel.
                const int x = 339 + ((2 * sx + 1) * 202) / 84;
                // Reading the middle of a magnified pixel keeps clear of rounding at its edges. A
                // sheet row becomes 160 / 32 = 5 rows high, so row 0 is read at y = 252 and row 31
                // at 250 + 157 = 407.
                const int y = 250 + ((2 * sy + 1) * 160) / 64;
                // Button 3 shows column 4 of the sheet, because columns follow ShownHorse and its
                // count from 1. Mismatches are summed so that a wrong frame gives one message, not
                // up to 1344.
                mismatches += shown.Pixel(x, y) != sheet.Pixel(42 * 4 + sx, 32 * frame + sy) ? 1 : 0;
            }
        }
        EXPECT_EQ(mismatches, 0) << "step " << step << " frame " << frame;
    }
}

TEST(HorseSelect, AnotherPickSwitchesTheHorseWithoutRestartingTheCycle) {
    OnHorseScreen s;
    s.t.ClickButton(0);
    s.NextStep();
    s.NextStep();
    s.t.ClickButton(2);
    EXPECT_EQ(HorseSelectCountersOf(s.t.game).ShownHorse, 3);
    // Still 2, not 0: the new horse carries on in the stride of the old one.
    EXPECT_EQ(HorseSelectCountersOf(s.t.game).AnimStep, 2);
}

struct AbilityCase {
    double ability;
    int boxes;
};

TEST(HorseSelect, AbilityBoxesForTheRideableAbilities) {
    const std::vector<AbilityCase> cases = {{5.00, 2}, {5.02, 2}, {5.04, 3}, {5.06, 3}, {5.07, 4},
                                            {5.08, 4}, {5.10, 4}, {5.16, 6}, {5.18, 6}, {5.24, 7}};
    // A scenario has five rideable places, so the cases go through in batches of five, each with a
    // new game. The number of cases must stay a multiple of five, or the inner loops read past the
    // end.
    for (std::size_t first = 0; first < cases.size(); first += 5) {
        test::ScenarioFixture horses(0);
        for (std::size_t k = 0; k < 5; ++k) {
            test::HorseValues horse;
            horse.name = "P" + std::to_string(k);
            horse.ability = cases[first + k].ability;
            horses.SetRideable(static_cast<int>(k), horse);
        }
        OnHorseScreen s(0, &horses);
        present::Font& font = s.t.game.window.GothicFont();
        for (std::size_t k = 0; k < 5; ++k) {
            const AbilityCase c = cases[first + k];
            s.t.ClickButton(static_cast<int>(k));
            std::string line = "能力：";
            for (int n = 0; n < c.boxes; ++n) line += "□";
            EXPECT_TRUE(s.Shows(line, 14, kWhite, 10, 290)) << c.ability;
            // Nothing after the last box.
            const int end = 10 + font.Measure(line, present::PointsToPixels(14));
            // One box too many would begin at end, so the row must be blank from there to x = 200.
            EXPECT_EQ(s.Ink(end, 290, 200, 308), 0) << c.ability;
        }
    }
}

TEST(HorseSelect, ShiningShowsItsStyleAndRange) {
    OnHorseScreen s(1);
    const GameState& g = s.t.game.state;
    const race::Field& f = race::FieldOf(s.t.game);
    // The horse is found by the start of its name, as names carry fill after it. Runner k and
    // button k are the same horse, so the index found also serves for the click; the assertion
    // stops the test before an index of 5 is used.
    int k = 0;
    while (k < 5 && f.Runners[static_cast<std::size_t>(k)].Name.rfind("シャイニング", 0) != 0) ++k;
    ASSERT_LT(k, 5);
    s.t.ClickButton(k);
    EXPECT_EQ(g.SelectedHorse, k);
    EXPECT_TRUE(s.Shows(f.Runners[static_cast<std::size_t>(k)].Name, 16, kYellow, 10, 250));
    EXPECT_TRUE(s.Shows("脚質：追込", 14, kWhite, 10, 270));
    EXPECT_TRUE(s.Shows("距離：1600～3200", 14, kWhite, 10, 310));
}

TEST(HorseSelect, TheLastPickIsRiddenFromTheFirstRace) {
    OnHorseScreen s(0);
    GameState& g = s.t.game.state;
    race::Field& f = race::FieldOf(s.t.game);
    // Leftovers of an earlier career are planted here, so that the checks after the decision prove
    // they were cleared.
    g.RaceIndex = 4;
    g.LostARace = true;
    s.t.ClickButton(2);
    s.t.ClickButton(4);
    EXPECT_EQ(g.SelectedHorse, 4);
    s.t.ClickButton(9);
    EXPECT_EQ(g.ScreenMode, ScreenMode::RaceCard);
    EXPECT_EQ(g.RaceIndex, 0);
    EXPECT_FALSE(g.LostARace);
    // The player's runner is looked up through PlayerSlot, since the slot in the race need not be
    // the number of the button picked.
    EXPECT_EQ(f.Runners[f.PlayerSlot].Name, data::HorseNameOf(s.t.game.tables.Rideable(0, 4)));
}

TEST(HorseSelect, BackAndAgainStartsAfresh) {
    OnHorseScreen s(0);
    s.t.ClickButton(1);
    s.NextStep();
    s.t.ClickButton(8);
    EXPECT_EQ(s.t.game.state.ScreenMode, ScreenMode::ScenarioSelect);
    s.t.ClickButton(0);
    s.t.ClickButton(9);
    EXPECT_EQ(s.t.game.state.ScreenMode, ScreenMode::HorseSelect);
    EXPECT_EQ(HorseSelectCountersOf(s.t.game).ShownHorse, 0);
    EXPECT_EQ(HorseSelectCountersOf(s.t.game).AnimStep, 0);
    // 500 is far more than the 200 NextStep allows for one step, so an animation left running
    // would have drawn by now.
    s.t.RunFor(500);
    EXPECT_EQ(s.Ink(336, 247, 544, 413), 0);
    EXPECT_FALSE(s.t.game.window.buttons[9].visible);
}

TEST(HorseSelect, EscGoesBackToTheTitle) {
    OnHorseScreen s;
    s.t.ClickButton(0);
    // The key acts on its release, and with a horse already picked; it leads to the title, whereas
    // button 8 goes back only to the scenarios.
    s.t.platform.QueueKeyRelease(platform::kKeyEscape);
    s.t.Pump();
    EXPECT_EQ(s.t.game.state.ScreenMode, ScreenMode::Title);
}

}  // namespace
}  // namespace zarvo
