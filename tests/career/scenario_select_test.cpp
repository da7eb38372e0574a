/*
 * Walks a test game to the scenario screen and checks what a click shows there and where it leads.
 * The six progress flags decide whether the sixth scenario is offered and which of two status
 * texts appears. Buttons 0 to 5 pick a scenario, which fills the panels and brings up button 9 to
 * decide; before a pick both are absent.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "data/calendar.hpp"
#include "data/horse_record.hpp"
#include "present/primitives.hpp"
#include "screens/screens.hpp"
#include "support/screen_text.hpp"
#include "support/test_game.hpp"

namespace zarvo {
namespace {

using present::kCyan;
using present::kWhite;
using present::kYellow;
using Progress6 = std::array<std::uint8_t, 6>;

// A game on the scenario screen, over a plain black background.
struct OnScenarioScreen {
    // The flags are set after Start and before the difficulty click, because that click opens the
    // screen that depends on them.
    explicit OnScenarioScreen(Progress6 progress = {}) {
        t.Start();
        t.game.state.ScenarioProgress = progress;
        t.ClickButton(1);  // difficulty: middle
    }
    bool Shows(std::string_view text, double points, present::Rgb colour, int x, int y) {
        return test::ShowsText(t.game.window, t.Frame(), text, points, colour, x, y);
    }
    // Ink in the race list's line i of the left panel.
    int RaceLineInk(int i) { return test::CountOther(t.Frame(), 10, 290 + 20 * i, 200, 309 + 20 * i, 0); }
    test::TestGame t{{.withGameData = false}};
};

// One set of flags, 1 for a cleared scenario, and whether button 5 must then be visible.
struct WorldCase {
    Progress6 progress;
    bool offered;
};

class WorldChallenge : public ::testing::TestWithParam<WorldCase> {};

TEST_P(WorldChallenge, IsOfferedOnlyOnceTheFiveLinesAreCleared) {
    OnScenarioScreen s(GetParam().progress);
    EXPECT_EQ(s.t.game.state.ScreenMode, ScreenMode::ScenarioSelect);
    const auto& b = s.t.game.window.buttons;
    EXPECT_EQ(b[5].visible, GetParam().offered);
    if (GetParam().offered) {
        EXPECT_EQ(b[5].caption, "世界挑戦");
    }
    EXPECT_FALSE(b[9].visible);
}

// The first five flags decide and the sixth, the world challenge's own, does not: 1 1 1 1 0 1 and
// 0 1 1 1 1 1 hold five ones and still offer nothing, while 1 1 1 1 1 0 is enough.
INSTANTIATE_TEST_SUITE_P(
    Progress, WorldChallenge,
    ::testing::Values(WorldCase{{0, 0, 0, 0, 0, 0}, false}, WorldCase{{1, 1, 1, 1, 0, 0}, false},
                      WorldCase{{1, 1, 1, 1, 0, 1}, false}, WorldCase{{0, 1, 1, 1, 1, 1}, false},
                      WorldCase{{1, 1, 1, 1, 1, 0}, true}, WorldCase{{1, 1, 1, 1, 1, 1}, true}));

TEST(ScenarioSelect, ListsTheFiveLinesAsButtons) {
    OnScenarioScreen s;
    const char* captions[] = {"短距離路線", "中距離路線", "長距離路線", "クラシック", "牝馬路線"};
    for (int i = 0; i < 5; ++i) {
        const auto& b = s.t.game.window.buttons[static_cast<std::size_t>(i)];
        EXPECT_TRUE(b.visible);
        EXPECT_EQ(b.caption, captions[i]);
        EXPECT_EQ(b.left, 10);
        EXPECT_EQ(b.top, 40 + 33 * i);
        EXPECT_EQ(b.width, 620);
        EXPECT_EQ(b.height, 33);
    }
    EXPECT_TRUE(s.Shows("シナリオを選んで下さい", 24, kWhite, 1, 1));
}

TEST(ScenarioSelect, SprintDetailsListSixRacesAndTheHorses) {
    OnScenarioScreen s;
    s.t.ClickButton(0);
    s.t.RunFor(10);
    const GameState& g = s.t.game.state;
    EXPECT_EQ(g.SelectedScenario, 0);
    EXPECT_TRUE(s.Shows("●短距離路線●", 16, kYellow, 10, 250));
    EXPECT_TRUE(s.Shows("★未クリア★", 14, kCyan, 10, 270));
    // Both status texts use the same place and colour, so the wrong one is ruled out as well.
    EXPECT_FALSE(s.Shows("★クリア済★", 14, kCyan, 10, 270));
    EXPECT_TRUE(s.Shows("高松宮記念", 14, kWhite, 10, 290));
    EXPECT_TRUE(s.Shows("マイルCS", 14, kWhite, 10, 290 + 20 * 5));
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(
            s.Shows(data::Calendar()[0][static_cast<std::size_t>(i)].Name, 14, kWhite, 10, 290 + 20 * i));
    }
    // The final race is not announced.
    EXPECT_EQ(s.RaceLineInk(6), 0);
    EXPECT_TRUE(s.Shows("●騎乗可能馬●", 16, kYellow, 250, 250));
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(s.Shows(data::HorseNameOf(data::RideableHorses()[0][static_cast<std::size_t>(k)]), 14,
                            kWhite, 250, 270 + 20 * k));
    }
    const auto& decide = s.t.game.window.buttons[9];
    EXPECT_TRUE(decide.visible);
    EXPECT_EQ(decide.caption, "決定");
    EXPECT_EQ(decide.left, 250);
    EXPECT_EQ(decide.top, 440);
    EXPECT_EQ(decide.width, 380);
    EXPECT_EQ(decide.height, 33);
}

TEST(ScenarioSelect, AShorterListLeavesNoTraceOfALongerOne) {
    OnScenarioScreen s({1, 1, 1, 1, 1, 1});
    s.t.ClickButton(0);
    // Seeing ink in these six lines first gives the later zeros their meaning.
    for (int i = 0; i < 6; ++i) EXPECT_GT(s.RaceLineInk(i), 0) << i;
    s.t.ClickButton(5);
    s.t.RunFor(10);
    EXPECT_EQ(s.t.game.state.SelectedScenario, 5);
    EXPECT_TRUE(s.Shows("●世界挑戦●", 16, kYellow, 10, 250));
    EXPECT_TRUE(s.Shows("★クリア済★", 14, kCyan, 10, 270));
    EXPECT_TRUE(s.Shows("イスパーン賞", 14, kWhite, 10, 290));
    EXPECT_TRUE(s.Shows("フォア賞", 14, kWhite, 10, 330));
    for (int i = 0; i < 3; ++i) EXPECT_GT(s.RaceLineInk(i), 0) << i;
    for (int i = 3; i < 9; ++i) EXPECT_EQ(s.RaceLineInk(i), 0) << i;
}

TEST(ScenarioSelect, EveryScenarioListsItsRacesBeforeTheFinal) {
    OnScenarioScreen s({1, 1, 1, 1, 1, 1});
    // Races shown per scenario. The counts never rise from one to the next, so a line left over
    // from the previous pick would show up as ink past the end.
    const std::array<int, 6> listed = {6, 6, 6, 5, 5, 3};
    for (int sc = 0; sc < 6; ++sc) {
        s.t.ClickButton(sc);
        for (int i = 0; i < 9; ++i) {  // nine lines fit the panel
            EXPECT_EQ(s.RaceLineInk(i) > 0, i < listed[static_cast<std::size_t>(sc)]) << sc << " line " << i;
        }
    }
}

// Two picks come before the decision, and the later one, 2, must be the one carried over.
TEST(ScenarioSelect, DecideGoesToHorseSelectionForThePickedScenario) {
    OnScenarioScreen s;
    s.t.ClickButton(3);
    s.t.ClickButton(2);
    s.t.ClickButton(9);
    EXPECT_EQ(s.t.game.state.ScreenMode, ScreenMode::HorseSelect);
    EXPECT_EQ(s.t.game.state.SelectedScenario, 2);
}

TEST(ScenarioSelect, EscGoesBackToTheTitle) {
    OnScenarioScreen s;
    s.t.ClickButton(0);
    s.t.platform.QueueKeyRelease(platform::kKeyEscape);
    s.t.Pump();
    EXPECT_EQ(s.t.game.state.ScreenMode, ScreenMode::Title);
    // The pick had made button 9 visible, so leaving the screen has to hide it again.
    EXPECT_FALSE(s.t.game.window.buttons[9].visible);
}

TEST(ScenarioSelect, ComingBackHidesDecideUntilANewPick) {
    OnScenarioScreen s;
    s.t.ClickButton(1);
    s.t.ClickButton(9);
    s.t.ClickButton(8);  // back from horse selection
    EXPECT_EQ(s.t.game.state.ScreenMode, ScreenMode::ScenarioSelect);
    EXPECT_FALSE(s.t.game.window.buttons[9].visible);
    // The area starts three pixels left of and above the panel text at (10, 250), which takes in
    // the frame.
    EXPECT_EQ(test::CountOther(s.t.Frame(), 7, 247, 453, 473, 0), 0);  // no panels either
}

}  // namespace
}  // namespace zarvo
