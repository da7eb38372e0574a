#include "core/event_loop.hpp"

#include <gtest/gtest.h>

#include <string>

#include "career/title.hpp"
#include "core/race_field.hpp"
#include "core/switchboard.hpp"
#include "support/test_game.hpp"

namespace zarvo {
namespace {

// The loop must wake the moment a tick is due, not a millisecond later: the race, the
// tutorial and the epilogue tick once 100 ms have passed, the title once more than 100 ms.
TEST(EventLoopTest, TheTutorialTicksEveryHundredMilliseconds) {
    test::TestGame t;
    t.Start();
    t.ClickButton(3);
    ASSERT_EQ(t.game.state.ScreenMode, ScreenMode::Tutorial);
    const int before = race::FieldOf(t.game).DistanceRun[0];
    t.RunFor(1000);
    EXPECT_EQ(race::FieldOf(t.game).DistanceRun[0] - before, 10 * 5) << "one 5-metre step per tick";
}

TEST(EventLoopTest, TheTitlePulsesOnlyAfterMoreThanAHundredMilliseconds) {
    test::TestGame t;
    t.Start();
    t.RunFor(1009);
    EXPECT_EQ(TitleCountersOf(t.game).PulseValue, 90);  // ticks at 101, 202, ..., 909
    t.RunFor(1);
    EXPECT_EQ(TitleCountersOf(t.game).PulseValue, 100);
}

// A table of stand-in screens that write down what runs when.
std::string gLog;

void BuildA(Game& game) {
    gLog += "build A;";
    BeginScreen(game);
    EndScreen(game, ScreenMode::Title);
}
void BuildB(Game& game) {
    gLog += "build B;";
    BeginScreen(game);
    // Its second part waits for the events that came while it was built.
    ContinueAfterEvents(game, [](Game& g) {
        gLog += "B goes on;";
        EndScreen(g, ScreenMode::ScenarioSelect);
    });
}
void BuildC(Game& game) {
    gLog += "build C;";
    BeginScreen(game);
    EndScreen(game, ScreenMode::HorseSelect);
}
void ButtonOfA(Game& game, int index) {
    RequestScreen(game, index == 0 ? ScreenMode::HorseSelect : ScreenMode::ScenarioSelect);
    if (index == 1) RequestScreen(game, ScreenMode::HorseSelect);  // the last one asked wins
    gLog += "A's handler returns;";
}
void ButtonOfB(Game&, int) {
    gLog += "B's handler;";
}

const ScreenTable kStandIns{{{
                                {ScreenMode::Building},
                                {ScreenMode::Title, BuildA, nullptr, 0, ButtonOfA},
                                {ScreenMode::ScenarioSelect, BuildB, nullptr, 0, ButtonOfB},
                                {ScreenMode::HorseSelect, BuildC},
                            }},
                            nullptr};

TEST(ScreenRequestTest, TheNextScreenIsBuiltOnceTheHandlerThatAskedForItHasReturned) {
    test::TestGame t;
    t.game.screens = &kStandIns;
    BuildA(t.game);
    gLog.clear();
    ButtonClick(t.game, 1);
    EXPECT_EQ(gLog, "A's handler returns;");  // nothing built inside the handler
    ApplyScreenRequests(t.game);
    EXPECT_EQ(gLog, "A's handler returns;build C;");
    EXPECT_EQ(t.game.state.ScreenMode, ScreenMode::HorseSelect);
}

TEST(ScreenRequestTest, ABuildsSecondPartRunsAfterTheInputThatCameMeanwhileIsDropped) {
    test::TestGame t;
    t.game.screens = &kStandIns;
    BuildA(t.game);
    RequestScreen(t.game, ScreenMode::ScenarioSelect);
    gLog.clear();
    ApplyScreenRequests(t.game);
    EXPECT_EQ(gLog, "build B;");
    EXPECT_TRUE(Building(t.game));
    // A click on button 0 while B is still being built finds no handler.
    t.game.window.buttons[0].visible = true;
    t.platform.QueueClick(t.game.window.buttons[0].left + 1, t.game.window.buttons[0].top + 1);
    t.RunFor(1);
    EXPECT_EQ(gLog, "build B;B goes on;");
    EXPECT_FALSE(Building(t.game));
    EXPECT_EQ(t.game.state.ScreenMode, ScreenMode::ScenarioSelect);
}

}  // namespace
}  // namespace zarvo
