// Each screen in English, as a player who reads no Japanese sees it: the English texts at their
// places on the frame, and none of the Japanese ones.
#include <gtest/gtest.h>

#include <string>

#include "core/race_field.hpp"
#include "core/save_file.hpp"
#include "core/switchboard.hpp"
#include "data/horse_record.hpp"
#include "epilogue/epilogue.hpp"
#include "epilogue/epilogue_steps.hpp"
#include "epilogue/replay.hpp"
#include "prep/runner_identity.hpp"
#include "present/primitives.hpp"
#include "race/race_replay.hpp"
#include "rider/scripted_rider.hpp"
#include "screens/screens.hpp"
#include "support/screen_text.hpp"
#include "support/test_game.hpp"
#include "text/utf8.hpp"

namespace zarvo {
namespace {

using present::kBlack;
using present::kWhite;
using present::kYellow;

// Every test gets a game started afresh in English. Most expected texts pass through the game's
// own Tr and TrName, so the checks prove that the catalogue's text stands at its place in the
// right colour, not how it is worded. A few literal strings pin the wording as well.
class InEnglish : public ::testing::Test {
  protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and gtest then leaves out the test body, so a build
        // without the data reports skips rather than a row of failures.
        if (test::GeneratedDataFolder().empty()) GTEST_SKIP() << "the generated data files are not built";
        // The save has to be in the folder before the start, since the scenario screen is later
        // expected to show a cleared mark.
        t.folder.WriteFile(kSaveFileName, FormatSaveFile(Progress{1, 1, 1, 1, 1, 0}));
        t.Start();
        // If the game had fallen back to Japanese, Tr would hand the Japanese back and most checks
        // would compare it with itself and pass. The assertion stops the test before that can
        // happen.
        ASSERT_EQ(t.game.texts.code, "en");
    }
    // The frame is asked for at each call and never kept, so a check sees the screen as the last
    // click or tick left it.
    bool Shows(std::string_view text, double points, present::Rgb colour, int x, int y) {
        return test::ShowsText(t.game.window, t.Frame(), text, points, colour, x, y);
    }
    // An outlined text's coloured copy lies one pixel in.
    bool ShowsOutlined(std::string_view text, double points, present::Rgb colour, int x0, int y0) {
        // Callers pass the place of the whole outlined text: a heading at 0, 0 is looked for at 1,
        // 1.
        return Shows(text, points, colour, x0 + 1, y0 + 1);
    }
    // The call must be qualified, because inside the class the plain name finds this one-argument
    // member first.
    std::string_view Tr(std::string_view japanese) { return zarvo::Tr(t.game, japanese); }
    std::string_view Name(std::string_view padded) { return TrName(t.game, padded); }

    // Title -> difficulty low -> scenario -> its decide -> horse -> decide: the race card.
    void ToRaceCard(int scenario, int horse) {
        // Button numbers change their meaning from screen to screen: 0 starts at low difficulty
        // here but is a scenario or a horse later, and 9 decides on both selection screens. No
        // screen is checked on the way, so the caller has to assert that the race card was
        // reached.
        t.ClickButton(0);
        t.ClickButton(scenario);
        t.ClickButton(9);
        t.ClickButton(horse);
        t.ClickButton(9);
    }

    test::TestGame t{{.language = "en"}};
    // Must stay declared after t: members are initialised in the order of their declaration, and
    // this reference binds to the state inside t.
    GameState& s = t.game.state;
};

TEST_F(InEnglish, TheTitleScenarioAndHorseScreens) {
    EXPECT_EQ(t.game.window.buttons[0].caption, "Start a Career    Difficulty: Easy");
    EXPECT_EQ(t.game.window.buttons[4].caption, "Quit");

    t.ClickButton(0);
    ASSERT_EQ(s.ScreenMode, ScreenMode::ScenarioSelect);
    EXPECT_TRUE(ShowsOutlined(Tr("シナリオを選んで下さい"), 24, kWhite, 0, 0));
    EXPECT_EQ(t.game.window.buttons[1].caption, Tr("中距離路線"));
    // The check above would also pass if Tr gave the Japanese back, so this one makes sure that
    // the caption really is translated.
    EXPECT_NE(t.game.window.buttons[1].caption, "中距離路線");
    t.ClickButton(1);
    EXPECT_TRUE(Shows(Tr("中距離路線"), 16, kYellow, 10, 250));
    EXPECT_TRUE(Shows(Tr("★クリア済★"), 14, present::kCyan, 10, 270));
    EXPECT_TRUE(Shows(Tr(t.game.tables.Race(1, 0).Name), 12, kWhite, 10, 290));
    EXPECT_TRUE(Shows(Name(data::HorseNameOf(t.game.tables.Rideable(1, 3))), 14, kWhite, 250, 330));
    EXPECT_EQ(t.game.window.buttons[9].caption, Tr("決定"));

    t.ClickButton(9);
    ASSERT_EQ(s.ScreenMode, ScreenMode::HorseSelect);
    EXPECT_TRUE(ShowsOutlined(Tr("騎乗馬を選んで下さい"), 24, kWhite, 0, 0));
    // Names on the buttons line up on their left, as the padded Japanese ones do.
    const std::string& first = t.game.window.buttons[0].caption;
    // Only the start is compared, since the caption goes on after the name.
    EXPECT_EQ(first.substr(0, Name(data::HorseNameOf(t.game.tables.Rideable(1, 0))).size()),
              Name(data::HorseNameOf(t.game.tables.Rideable(1, 0))));
    // Counted in characters rather than bytes, as a UTF-8 character may take several bytes. The
    // check above fixes how the caption begins, this one how long it is in all.
    EXPECT_EQ(text::CharacterCount(first), 18u);
    t.ClickButton(3);
    // The details are expected from the runner whose index is that of the button just clicked.
    const data::HorseRecord& horse = race::FieldOf(t.game).Runners[3];
    EXPECT_TRUE(Shows(Name(horse.Name), 16, kYellow, 10, 250));
    EXPECT_TRUE(
        Shows(TrFormat(t.game, "脚質：%s", {Tr(data::StyleName(horse.RunningStyle))}), 12, kWhite, 10, 270));
    EXPECT_TRUE(Shows(TrFormat(t.game, "距離：%d～%d",
                               {std::to_string(horse.MinDistance), std::to_string(horse.MaxDistance)}),
                      12, kWhite, 10, 310));
}

TEST_F(InEnglish, TheRaceCardTheRaceTheResultAndTheAnalysis) {
    ToRaceCard(0, 1);
    ASSERT_EQ(s.ScreenMode, ScreenMode::RaceCard);
    // Kept as a reference, so that the finish order read through it after the race is that of the
    // race just ridden.
    const race::Field& f = race::FieldOf(t.game);
    const data::RaceEntry& race = t.game.tables.Race(0, 0);
    EXPECT_TRUE(ShowsOutlined(TrFormat(t.game, "%s(%dm)", {Tr(race.Name), std::to_string(f.RaceDistance)}),
                              20, kWhite, 0, 0));
    EXPECT_TRUE(ShowsOutlined(Tr(data::ClearConditionLine(race.ClearCondition)), 14, kWhite, 40, 30));
    for (int i = 0; i <= f.LastRunner; ++i) {
        // The ink follows the runner's bracket, so it is worked out anew for each row; the right
        // name in another bracket's colour fails.
        const present::Rgb ink = prep::BracketTextColour(prep::BracketOf(i, f.LastRunner));
        const int y = 62 + 20 * i;
        EXPECT_TRUE(Shows(Name(f.Runners[static_cast<std::size_t>(i)].Name), 12, ink, 112, y)) << "row " << i;
        EXPECT_TRUE(Shows(Tr(prep::PopularityText(prep::PopularityRank(f, i))), 12, ink, 414, y))
            << "row " << i;
        // The player's row has YOU in the rider's column, two pixels lower than the row's other
        // texts.
        if (i == f.PlayerSlot) {
            EXPECT_TRUE(Shows("YOU", 9, ink, 351, y + 2));
        }
    }

    t.ClickButton(0);
    ASSERT_EQ(s.ScreenMode, ScreenMode::Race);
    EXPECT_TRUE(ShowsOutlined(Tr(race.Name), 20, kWhite, 0, 40));
    EXPECT_TRUE(
        ShowsOutlined(Name(f.Runners[static_cast<std::size_t>(f.PlayerSlot)].Name), 12, kWhite, 10, 413));
    test::RidingStrategy rider;
    // Rides the race to its end. The race screen's checks have to come before this call, for the
    // result is on show once it returns.
    test::RideRace(t.game, rider);
    ASSERT_EQ(s.ScreenMode, ScreenMode::Result);
    EXPECT_TRUE(ShowsOutlined(Tr(race.Name), 20, kWhite, 0, 0));
    // These rows go by place, not by slot: row k shows the runner whose slot is FinishOrder[k], in
    // the ink of that slot's bracket. Fourth place is k = 3, at y 62 + 60 = 122.
    for (int k = 0; k <= f.LastRunner; ++k) {
        EXPECT_TRUE(Shows(Tr(prep::PlaceText(k + 1)), 12, kBlack, 120, 62 + 20 * k)) << "place " << k + 1;
        const int slot = f.FinishOrder[static_cast<std::size_t>(k)];
        const present::Rgb ink = prep::BracketTextColour(prep::BracketOf(slot, f.LastRunner));
        EXPECT_TRUE(Shows(Name(f.Runners[static_cast<std::size_t>(slot)].Name), 12, ink, 174, 62 + 20 * k));
    }

    // The release is only queued here; the run that follows gives the game time to take it and
    // change the screen.
    t.platform.QueueKeyRelease('A');
    t.RunFor(10);
    ASSERT_EQ(s.ScreenMode, ScreenMode::Analysis);
    EXPECT_TRUE(
        ShowsOutlined(TrFormat(t.game, "レース分析　%s %dm", {Tr(race.Name), std::to_string(f.RaceDistance)}),
                      16, kWhite, 4, 4));
    EXPECT_TRUE(Shows(Tr("スタミナ"), 10.5, kWhite, 4, 52));
    // This label is aligned on its right, so its left edge depends on the width of the English
    // text: at 8 pixels wide it would start at 62 and end at 70.
    EXPECT_TRUE(Shows(Tr("外"), 9, present::kLightGrey,
                      70 - t.game.window.GothicFont().Measure(Tr("外"), present::PointsToPixels(9)), 344))
        << "the lane's end ends left of the graph";

    // Back to the result, then the race again with its mark.
    t.platform.QueueKeyRelease(platform::kKeyEscape);
    t.RunFor(10);
    ASSERT_EQ(s.ScreenMode, ScreenMode::Result);
    // Centred in 640 pixels, plus one: a text 300 pixels wide is looked for at (640 - 300) / 2 + 1
    // = 171, which is where ShowsOutlined would look if given 170 and 412.
    EXPECT_TRUE(Shows(Tr("R：リプレイ　A：レース分析"), 10.5, present::kLightGrey,
                      (640 - t.game.window.GothicFont().Measure(Tr("R：リプレイ　A：レース分析"),
                                                                present::PointsToPixels(10.5))) /
                              2 +
                          1,
                      413));
    t.platform.QueueKeyRelease('R');
    t.RunFor(10);
    ASSERT_EQ(s.ScreenMode, ScreenMode::Replay);
    // The mark's texts are placed from its box, so these checks follow the box if it moves.
    const present::Rect& box = race::kReplayMarkBox;
    EXPECT_TRUE(ShowsOutlined(Tr("リプレイ 1×"), 14, kWhite, box.left + 6, box.top + 4));
    EXPECT_TRUE(
        ShowsOutlined(Tr("Space：速さ　Esc：戻る"), 10.5, present::kLightGrey, box.left + 6, box.top + 28));
}

// A best ride known but its replay gone: the card's ghost line, then the key's message.
TEST_F(InEnglish, TheRaceCardsGhostLineAndItsMessage) {
    // The keeper is pointed at a folder where this test puts no replay, while the records name a
    // best ride. Both are set after SetUp has started the game but before the card is opened, so
    // the records have to be read later than the start.
    race::Keeper(t.game).folder = t.folder.Path() + "replays/";
    t.folder.WriteFile("records", "zarvo records 1\n0 0 0 2 300\n");
    ToRaceCard(0, 0);
    ASSERT_EQ(s.ScreenMode, ScreenMode::RaceCard);
    // The division drops a half pixel: with 339 pixels to spare the text starts at 169.
    const auto centred = [&](std::string_view line) {
        return (present::kWindowWidth -
                t.game.window.GothicFont().Measure(line, present::PointsToPixels(12))) /
               2;
    };
    const std::string_view hint = Tr("G：自己ベストのゴーストと走る");
    // The wording is pinned here, so an untranslated line cannot pass as its own translation.
    EXPECT_EQ(hint, "G: race the ghost of your best ride");
    EXPECT_TRUE(ShowsOutlined(hint, 12, present::kLightGrey, centred(hint), 400));
    t.platform.QueueKeyRelease('G');
    t.Pump();
    const std::string_view gone = Tr("ゴースト：自己ベストのリプレイが残っていません");
    EXPECT_EQ(gone, "Ghost: the replay of your best ride is no longer kept");
    // The message stands on the hint's line, but is centred by its own width and drawn in yellow.
    EXPECT_TRUE(ShowsOutlined(gone, 12, kYellow, centred(gone), 400));
}

TEST_F(InEnglish, TheCareerEndReadsAsOneSentence) {
    // The state is set by hand before ShowCareerEnd, which spares the test from riding a whole
    // career.
    s.SelectedScenario = 2;
    s.SelectedHorse = 1;
    s.CareerOutcome = CareerOutcome::GameOver;
    ShowCareerEnd(t.game);
    const std::string first =
        TrFormat(t.game, "あなたと%sは", {Name(data::HorseNameOf(t.game.tables.Rideable(2, 1)))});
    // The first eight characters show that the sentence opens in English and that a space parts it
    // from the horse's name.
    EXPECT_EQ(first.substr(0, 8), "You and ");
    EXPECT_TRUE(ShowsOutlined(first, 14, kWhite, 150, 100));
    EXPECT_TRUE(ShowsOutlined(Tr("惜しくも敗れ去ってしまいました。"), 14, kWhite, 150, 120));
}

TEST_F(InEnglish, TheTutorialsFirstPage) {
    t.ClickButton(3);
    ASSERT_EQ(s.ScreenMode, ScreenMode::Tutorial);
    t.RunFor(100);  // the first page shows at the first tick
    EXPECT_TRUE(ShowsOutlined(Tr("チュートリアル"), 24, kWhite, 0, 0));
    EXPECT_TRUE(Shows(Tr("チュートリアルへようこそ！"), 12, kWhite, 20, 40));
    EXPECT_TRUE(Shows(Tr("ここでは画面の見方と騎乗技術を学んで頂きます。"), 12, kWhite, 20, 60));
}

TEST_F(InEnglish, TheEpiloguesCaptionsAndCredits) {
    s.SelectedScenario = data::kWorldChallenge;
    s.CareerOutcome = CareerOutcome::Complete;
    ShowCareerEnd(t.game);
    test::Settle(t.game);
    ASSERT_EQ(s.ScreenMode, ScreenMode::Epilogue);
    // A reference, so that the loops below see the step move on as the game runs.
    auto& step = epilogue::EpilogueCountersOf(t.game).EpilogueStep;
    // The first caption, centred, at its brightest (250).
    bool seen = false;
    const std::string_view caption = Tr(epilogue::CaptionOfStep(1));
    const int width = t.game.window.GothicFont().Measure(caption, present::PointsToPixels(24));
    // The exact colour is looked for after each run, because the caption has its full brightness
    // only for a while. The search ends when it is found, when the step has gone past 1, or after
    // 400 runs.
    for (int i = 0; i < 400 && step <= 1 && !seen; ++i) {
        t.RunFor(100);
        seen = Shows(caption, 24, present::MakeRgb(250, 250, 250), epilogue::CaptionLeft(width),
                     epilogue::kCaptionTop);
    }
    EXPECT_TRUE(seen) << "the caption never showed in English";
    // The limit turns an epilogue that never reaches the credits into a failed assertion instead
    // of an endless loop.
    for (int i = 0; i < 20000 && step < epilogue::kCreditsStep; ++i) t.RunFor(100);
    ASSERT_EQ(step, epilogue::kCreditsStep);
    // The step has only just been reached, so the game runs once more before the credits are
    // looked for.
    t.RunFor(100);
    for (const epilogue::CreditLine& line : epilogue::CreditLines())
        EXPECT_TRUE(ShowsOutlined(Tr(line.text), 16, kWhite, line.x0, line.y0)) << line.text;
}

}  // namespace
}  // namespace zarvo
