/*
 * Checks what follows a race: the result screen, which judges the player's place and offers one
 * button, and the career end screen, which three of the four buttons lead to. The tests put a
 * finished field and calendar entries into the game, call ShowResult or ShowCareerEnd, let the
 * game settle, and then read state, buttons and pixels. The outcome passes from one screen to the
 * other in CareerOutcome. A completed career is marked in ScenarioProgress and written to the save
 * file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/race_field.hpp"
#include "core/save_file.hpp"
#include "core/switchboard.hpp"
#include "prep/runner_identity.hpp"
#include "present/primitives.hpp"
#include "race_screen.hpp"
#include "support/screen_text.hpp"

namespace zarvo {
namespace {

using present::Rgb;

using present::kBlack;
using present::kWhite;

// A rideable horse of the test: only its name (the first nine characters) is read here.
constexpr data::HorseText kKaiser = "カイザー　　　　　/0/5/5.0/1000/2000/0/18/0/0/18/0/14/14/0/";

class ResultTest : public ::testing::Test {
  protected:
    // The field finished in reverse slot order except that the player took `place`.
    void Finish(int place) {
        // With the player in slot 6 of sixteen, place 12 gives slots 15 to 7, then 5 and 4, then
        // 6, then 3 to 0. The place counts from 1 and may be at most LastRunner + 1, or the
        // insertion point would lie past the end.
        std::vector<int> order;
        for (int slot = f.LastRunner; slot >= 0; --slot) {
            if (slot != f.PlayerSlot) order.push_back(slot);
        }
        order.insert(order.begin() + (place - 1), f.PlayerSlot);
        // FinishOrder gives the slot for a position and Place the position for a slot, counted
        // from 1, so the two must agree. Distances fall by 1 per position and therefore give the
        // same order.
        for (int k = 0; k <= f.LastRunner; ++k) {
            f.FinishOrder[k] = order[k];
            f.Place[order[k]] = k + 1;
            f.DistanceRun[order[k]] = f.RaceDistance + 100 - k;
        }
        f.FinishedCount = f.LastRunner + 1;
    }
    // Sets up the race just run and the one after it. The second condition matters because 255
    // there means that the final comes next.
    void Race(std::uint8_t condition, std::uint8_t nextCondition) {
        r.tables.calendar[0][0] = {"テスト特別", 2000, condition, 1};
        r.tables.calendar[0][1] = {"最終戦", 2000, nextCondition, 0};
        s.RaceIndex = 0;
    }
    int VisibleButton() {
        // Stays -1 if no button is shown. With several shown, the expectation fails and the last
        // index is returned.
        int shown = -1;
        for (int i = 0; i < present::kButtonCount; ++i) {
            if (w.buttons[i].visible) {
                EXPECT_EQ(shown, -1) << "more than one button";
                shown = i;
            }
        }
        return shown;
    }
    // Sixteen runners give the table both one-digit and two-digit places and ranks.
    test::RaceScreen r{{.lastRunner = 15, .distance = 2000, .playerSlot = 6}};
    GameState& s = r.s;
    race::Field& f = r.f;
    present::Window& w = r.t.game.window;
};

TEST_F(ResultTest, JudgesTheClearConditionAndOffersOneButton) {
    struct Case {
        const char* what;
        std::uint8_t condition;
        int place;
        bool lostBefore;
        std::uint8_t next;
        int button;
        const char* caption;
        bool lostAfter;
    };
    // Conditions 0, 1 and 2 accept the first one, two or three places, and 255 marks the final,
    // which has to be won. Any place but first sets the lost flag, even where the condition is
    // met: second under condition 1 still goes on to the next race.
    const Case cases[] = {
        {"first two, second", 1, 2, false, 1, 0, "Next Race", true},
        {"first two, third", 1, 3, false, 1, 1, "Game over...", true},
        {"win, second", 0, 2, false, 1, 1, "Game over...", true},
        {"win, won", 0, 1, false, 1, 0, "Next Race", false},
        {"first three, third", 2, 3, false, 1, 0, "Next Race", true},
        {"first three, fourth", 2, 4, false, 1, 1, "Game over...", true},
        {"before the final, all won", 0, 1, false, 255, 0, "Next Race", false},
        {"before the final, once second", 0, 1, true, 255, 2, "Game end...", true},
        {"before the final, second now", 1, 2, false, 255, 2, "Game end...", true},
        {"the final won", 255, 1, false, 255, 3, "Complete!!", false},
        {"the final lost", 255, 2, false, 255, 2, "Game end...", true},
    };
    // Before the final, meeting the condition is not enough: with 255 as the next condition, a
    // race lost now or earlier gives button 2. When the race itself is the final, its own
    // condition decides, although the next entry is 255 too.
    for (const Case& c : cases) {
        Race(c.condition, c.next);
        // ShowResult changes both LostARace and RaceIndex, so each case sets the flag here and has
        // the index put back to 0 by Race().
        s.LostARace = c.lostBefore;
        Finish(c.place);
        ShowResult(r.t.game);
        test::Settle(r.t.game);
        EXPECT_EQ(s.ScreenMode, ScreenMode::Result) << c.what;
        ASSERT_EQ(VisibleButton(), c.button) << c.what;
        const present::Button& b = w.buttons[c.button];
        EXPECT_EQ(b.caption, c.caption) << c.what;
        EXPECT_EQ(b.left, 10);
        EXPECT_EQ(b.top, 440);
        EXPECT_EQ(b.width, 620);
        EXPECT_EQ(b.height, 33);
        EXPECT_EQ(s.LostARace, c.lostAfter) << c.what;
        EXPECT_EQ(s.RaceIndex, 1) << c.what;
    }
}

TEST_F(ResultTest, EachEndButtonLeadsToTheCareerEndWithItsOutcome) {
    // The career end screen names the horse, so the selected one needs an entry.
    r.tables.rideableHorses[0][0] = kKaiser;
    s.SelectedHorse = 0;
    for (const int button : {1, 2, 3}) {
        // Each round starts with nothing completed, so the 1 expected after button 3 must come
        // from that round.
        s.ScenarioProgress = {};
        // Game over: a race lost before the final; game end: the final lost; complete: won.
        if (button == 1) {
            Race(0, 1);
        } else {
            Race(255, 255);
        }
        Finish(button == 3 ? 1 : 2);
        ShowResult(r.t.game);
        test::Settle(r.t.game);
        ASSERT_EQ(VisibleButton(), button);
        ResultButton(r.t.game, 0);  // a button that is not shown does nothing
        test::Settle(r.t.game);
        EXPECT_EQ(s.ScreenMode, ScreenMode::Result);
        ResultButton(r.t.game, button);
        test::Settle(r.t.game);
        // Buttons 1, 2 and 3 stand for outcomes 0, 1 and 2. Button 0 has none, as it leads to the
        // next race.
        EXPECT_EQ(s.CareerOutcome, static_cast<CareerOutcome>(button - 1));
        EXPECT_EQ(s.ScreenMode, ScreenMode::CareerEnd);
        EXPECT_EQ(s.ScenarioProgress[0], button == 3 ? 1 : 0);
    }
    ShowResult(r.t.game);
    test::Settle(r.t.game);
    // The result buttons are 0 to 3; a number beyond them must leave the screen as it is.
    ResultButton(r.t.game, 4);
    test::Settle(r.t.game);
    EXPECT_EQ(s.ScreenMode, ScreenMode::Result);
}

TEST_F(ResultTest, LeavesTheRaceBehind) {
    Race(1, 1);
    Finish(1);
    // The state of a running race is set on purpose: sound stage, suspended music, hidden cursor,
    // and a map that is visible and persistent. Otherwise the checks below could pass on the
    // values of a fresh game.
    f.RaceSoundStage = race::RaceSound::FinalStretch;
    present::SuspendMusic(r.t.game.music);
    w.SetCursorHidden(true);
    w.picMAP.SetPersistent(true);
    w.mapBox.visible = true;
    ShowResult(r.t.game);
    test::Settle(r.t.game);
    const auto& effect = r.t.platform.waves.commands.back();
    EXPECT_EQ(effect.path, s.AppPath + "Data/Snd_99.dat");
    EXPECT_FALSE(effect.loop);
    EXPECT_TRUE(effect.fallback);
    EXPECT_EQ(r.t.game.music.statusIntervalMs, 1000u);
    EXPECT_TRUE(r.t.game.music.MusicPlaying);
    EXPECT_FALSE(r.t.platform.cursorHidden);
    EXPECT_FALSE(w.mapBox.visible);
    EXPECT_FALSE(w.picMAP.persistent);
}

TEST_F(ResultTest, TheTableListsTheFieldInFinishingOrder) {
    Race(1, 1);
    Finish(12);
    // A shifted order in which each of the sixteen slots appears once. The search for the rank
    // further down has no bound of its own and relies on finding its slot.
    for (int j = 0; j <= f.LastRunner; ++j) f.PopularityOrder[j] = (j + 3) % 16;
    ShowResult(r.t.game);
    test::Settle(r.t.game);
    const present::Surface& image = w.image;
    EXPECT_EQ(image.Pixel(110, 60), kBlack);
    EXPECT_EQ(image.Pixel(530, 380), kBlack);
    for (int k = 0; k <= f.LastRunner; ++k) {
        const int slot = f.FinishOrder[k];
        // A row is coloured by the bracket of the slot that finished there, not by the position.
        const int bracket = prep::BracketOf(slot, f.LastRunner);
        const Rgb row = prep::BracketColour(bracket);
        const Rgb text = prep::BracketTextColour(bracket);
        const int y = 62 + 20 * k;
        // Position k fills rows 61 + 20k to 79 + 20k between the black lines. The place column
        // stays white; the bracket's colour belongs to the columns after it.
        EXPECT_EQ(image.Pixel(111, 61 + 20 * k), kWhite) << k;
        EXPECT_EQ(image.Pixel(169, 79 + 20 * k), kWhite) << k;
        EXPECT_EQ(image.Pixel(529, 61 + 20 * k), row) << k;
        for (const int x : {170, 370, 430}) EXPECT_EQ(image.Pixel(x, 70 + 20 * k), kBlack) << k << " " << x;
        const int place = k + 1;
        // Characters are 20 apart and the last takes 16, so two need 36 columns and three need 56.
        // The start moves from 132 to 112 so that both end at 168. The ranks below are set to the
        // right in the same way, ending at 528.
        EXPECT_TRUE(test::ShowsSpacedText(w, image, test::FullWidth(place) + "着", kBlack, kWhite,
                                          place < 10 ? 132 : 112, y, place < 10 ? 36 : 56, 17))
            << k;
        EXPECT_TRUE(test::ShowsSpacedText(w, image, f.Runners[slot].Name, text, row, 172, y, 196, 17)) << k;
        const std::string rider =
            slot == f.PlayerSlot ? "ＹＯＵ" : std::string(r.tables.jockeys[f.RunnerJockey[slot]].Name);
        EXPECT_TRUE(test::ShowsSpacedText(w, image, rider, text, row, 372, y, 56, 17)) << k;
        // Found as an index and then counted from 1: slot 6 stands at index 3 and shows 4, slot 0
        // at index 13 and shows 14.
        int rank = 0;
        while (f.PopularityOrder[rank] != slot) ++rank;
        ++rank;
        EXPECT_TRUE(test::ShowsSpacedText(w, image, test::FullWidth(rank) + "番人気", text, row,
                                          rank < 10 ? 452 : 432, y, rank < 10 ? 76 : 96, 17))
            << k;
    }
    // The player's row, twelfth, in its own bracket's colours.
    EXPECT_EQ(f.FinishOrder[11], f.PlayerSlot);
}

TEST_F(ResultTest, TheTitleAndTheClearConditionLine) {
    for (const std::uint8_t condition : {0, 1, 2, 255}) {
        Race(condition, 1);
        Finish(1);
        ShowResult(r.t.game);
        test::Settle(r.t.game);
        EXPECT_TRUE(test::ShowsText(w, w.image, "テスト特別", 20, kWhite, kBlack, 1, 1, 0, 0));
        const char* lines[] = {"クリア条件：一着でクリア", "クリア条件：二着以内でクリア",
                               "クリア条件：三着以内でクリア"};
        // The array has three entries, so 255 must not be used as an index. For the final the
        // strip where the line would stand has to be plain black.
        if (condition < 3) {
            EXPECT_TRUE(test::ShowsText(w, w.image, lines[condition], 14, kWhite, kBlack, 41, 31, 0, 0));
        } else {
            EXPECT_EQ(test::InkIn(w.image, kBlack, 0, 31, 640, 22), 0);
        }
    }
}

class CareerEndTest : public ::testing::Test {
  protected:
    // Scenario and horse have different numbers, neither of them 0, so swapped or ignored indices
    // would miss the name or mark the wrong scenario.
    void SetUp() override {
        r.tables.rideableHorses[2][3] = kKaiser;
        s.SelectedScenario = 2;
        s.SelectedHorse = 3;
    }
    test::RaceScreen r;
    GameState& s = r.s;
    race::Field& f = r.f;
    present::Window& w = r.t.game.window;
};

TEST_F(CareerEndTest, SaysGoodbyeByOutcome) {
    // The first string of each outcome is the title. The others follow below the line with the
    // horse's name, which is the same for each outcome.
    const std::vector<std::vector<std::string>> texts = {
        {"Game over...", "惜しくも敗れ去ってしまいました。", "しかしチャンスはいくらでもあります。",
         "また頑張りましょう。"},
        {"Game end...", "厳しい戦いを見事な成績でこなしました。", "今度はさらに好成績を目指しましょう。"},
        {"Game end...", "厳しい戦いを見事に勝ち続けました。", "さあ他の馬達が名騎手を待っていますよ。",
         "次なる愛馬とのコンビを楽しみにしています。"}};
    for (int outcome = 0; outcome < 3; ++outcome) {
        s.CareerOutcome = static_cast<CareerOutcome>(outcome);
        ShowCareerEnd(r.t.game);
        test::Settle(r.t.game);
        EXPECT_EQ(s.ScreenMode, ScreenMode::CareerEnd);
        const auto& t = texts[outcome];
        EXPECT_TRUE(test::ShowsText(w, w.image, t[0], 20, kWhite, kBlack, 1, 1, 0, 0)) << outcome;
        // The name keeps the full-width spaces that fill it up to nine characters, hence the gap
        // in the sentence.
        EXPECT_TRUE(
            test::ShowsText(w, w.image, "あなたとカイザー　　　　　は", 14, kWhite, kBlack, 151, 101, 0, 0));
        for (std::size_t j = 1; j < t.size(); ++j) {
            EXPECT_TRUE(test::ShowsText(w, w.image, t[j], 14, kWhite, kBlack, 151,
                                        101 + 20 * static_cast<int>(j), 0, 0))
                << outcome << " " << j;
        }
        // Nothing below the last line.
        const int lines = static_cast<int>(t.size());
        // The size counts the title but not the name line, so it equals the number of lines in the
        // text. Four lines take rows 100 to 179, and the check covers 180 to 429, ending above the
        // button.
        EXPECT_EQ(test::InkIn(w.image, kBlack, 0, 100 + 20 * lines, 640, 330 - 20 * lines), 0) << outcome;
        ASSERT_TRUE(w.buttons[0].visible);
        EXPECT_EQ(w.buttons[0].caption, "Return to Title");
        EXPECT_EQ(w.buttons[0].left, 10);
        EXPECT_EQ(w.buttons[0].top, 440);
        EXPECT_EQ(w.buttons[0].width, 620);
        EXPECT_EQ(w.buttons[0].height, 33);
        for (int i = 1; i < present::kButtonCount; ++i) EXPECT_FALSE(w.buttons[i].visible);
    }
}

TEST_F(CareerEndTest, OnlyACompletedCareerIsRecorded) {
    for (const int outcome : {0, 1}) {
        s.CareerOutcome = static_cast<CareerOutcome>(outcome);
        ShowCareerEnd(r.t.game);
        test::Settle(r.t.game);
        EXPECT_EQ(s.ScenarioProgress[2], 0) << outcome;
    }
    s.CareerOutcome = CareerOutcome::Complete;
    ShowCareerEnd(r.t.game);
    test::Settle(r.t.game);
    EXPECT_EQ(s.ScenarioProgress[2], 1);
    // Completed again, it stays completed; leaving by Esc keeps it too.
    ShowCareerEnd(r.t.game);
    test::Settle(r.t.game);
    // Esc leaves without the button, so the record must not depend on a press.
    r.t.platform.QueueKeyRelease(platform::kKeyEscape);
    r.t.Pump();
    EXPECT_EQ(s.ScreenMode, ScreenMode::Title);
    EXPECT_EQ(s.ScenarioProgress[2], 1);
    EXPECT_EQ(s.ScenarioProgress[0] + s.ScenarioProgress[1] + s.ScenarioProgress[3] + s.ScenarioProgress[4] +
                  s.ScenarioProgress[5],
              0);
}

// A game that ends without its shutdown (a lost display, a signal) must not lose the career.
TEST_F(CareerEndTest, ACompletedCareerIsSavedAtOnce) {
    // Has to be set before the screen is shown, since the save is made there and then.
    r.t.game.saveFolder = r.t.folder.Path();
    s.CareerOutcome = CareerOutcome::Complete;
    ShowCareerEnd(r.t.game);
    test::Settle(r.t.game);
    EXPECT_EQ(ReadSaveFile(r.t.folder.Path()), (Progress{0, 0, 1, 0, 0, 0}));
    // Horse 3 is still selected, so scenario 5 needs an entry at the same index.
    r.tables.rideableHorses[5][3] = kKaiser;
    s.SelectedScenario = 5;
    ShowCareerEnd(r.t.game);  // the world challenge, on its way to the epilogue
    test::Settle(r.t.game);
    // The second save must keep the mark of scenario 2 beside the new one.
    EXPECT_EQ(ReadSaveFile(r.t.folder.Path()), (Progress{0, 0, 1, 0, 0, 1}));
}

TEST_F(CareerEndTest, TheWorldChallengeGoesStraightToTheEpilogue) {
    r.tables.rideableHorses[5][3] = kKaiser;
    s.SelectedScenario = 5;
    s.CareerOutcome = CareerOutcome::Complete;
    ShowCareerEnd(r.t.game);
    test::Settle(r.t.game);
    EXPECT_EQ(s.ScenarioProgress[5], 1);
    EXPECT_NE(s.ScreenMode, ScreenMode::CareerEnd);
    // The next screen may use button 0 for itself, so the check rules out just a visible button
    // with this caption.
    EXPECT_FALSE(w.buttons[0].visible && w.buttons[0].caption == "Return to Title");
}

TEST_F(CareerEndTest, TheButtonReturnsToTheTitle) {
    s.CareerOutcome = CareerOutcome::GameOver;
    ShowCareerEnd(r.t.game);
    test::Settle(r.t.game);
    // Just button 0 leads away from this screen; any other number has to be ignored, which is
    // checked before the real click.
    CareerEndButton(r.t.game, 3);
    test::Settle(r.t.game);
    EXPECT_EQ(s.ScreenMode, ScreenMode::CareerEnd);
    r.t.ClickButton(0);
    EXPECT_EQ(s.ScreenMode, ScreenMode::Title);
}

}  // namespace
}  // namespace zarvo
