// Play must not change by one pixel or one random draw when the code is rearranged. Seeded
// races, the tutorial and the epilogue are played on the fake platform and every frame the
// player sees after each tick is folded into one hash; the figures pinned here are those of
// the game as it plays today. A change that alters play on purpose updates them, and says so.
// Each step's frame and state are pinned too (tests/golden/steps, golden_steps.hpp), so that a
// failure names the first step that differs and whether the game or only its drawing changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "core/race_field.hpp"
#include "core/save_file.hpp"
#include "core/switchboard.hpp"
#include "epilogue/epilogue.hpp"
#include "epilogue/epilogue_steps.hpp"
#include "golden/golden_steps.hpp"
#include "rider/scripted_rider.hpp"
#include "screens/screens.hpp"
#include "support/test_game.hpp"

namespace zarvo {
namespace {

using golden::StepRecorder;

struct Ticks {
    std::uint64_t hash = 0;
    int ticks = 0;
};

// Runs the loop tick by tick while the screen `mode` is active (and `more` agrees), hashing
// the frame after each tick; `what` and the tick name each step.
template <typename More>
Ticks HashTicks(test::TestGame& t, ScreenMode mode, int maxTicks, StepRecorder& steps, const char* what,
                int firstTick, More more) {
    GameState& s = t.game.state;
    Ticks run;
    while (s.ScreenMode == mode && run.ticks < maxTicks && more()) {
        const std::uint32_t last = s.LastTick;
        for (int i = 0; i < 1000 && s.ScreenMode == mode && s.LastTick == last; ++i) t.RunFor(1);
        steps.Add(t.Frame(), std::string(what) + " tick " + std::to_string(firstTick + run.ticks));
        // The window shows what the game holds: each tick sent all that it drew.
        if (!testing::Test::HasFailure() && t.platform.lastFrame != t.Frame().Pixels()) {
            ADD_FAILURE() << "after tick " << run.ticks << " of screen " << static_cast<int>(mode)
                          << " the window shows a part the game has drawn over";
        }
        ++run.ticks;
    }
    run.hash = steps.Folded();
    return run;
}

// What a run came to, written as it is pinned below, so that a failure shows the new figures.
std::string Figures(int ticks, std::uint64_t hash) {
    char text[64];
    std::snprintf(text, sizeof text, "%d ticks, %016llx", ticks, static_cast<unsigned long long>(hash));
    return text;
}

std::string Figures(int runners, int place, int ticks, std::uint64_t hash) {
    return std::to_string(runners) + " runners, place " + std::to_string(place) + ", " + Figures(ticks, hash);
}

struct RaceCase {
    int difficulty;
    int scenario;
    int race;  // calendar slot, as if every race before it had been won
    int horse;
    std::uint64_t seed;
    const char* figures;
    const char* language = nullptr;  // as --language gives it; the environment's (Japanese) by default
};

// Every difficulty; 8 runners (the finals) and 13 to 16; sprints, middle and long distances.
// Each ends on its result screen, replay hint included.
constexpr RaceCase kRaces[] = {
    {0, 0, 0, 0, 11, "15 runners, place 1, 241 ticks, 03962950c11de108"},
    {1, 1, 3, 2, 12, "15 runners, place 1, 374 ticks, 938065bbd8953e22"},
    {2, 2, 6, 4, 13, "8 runners, place 3, 469 ticks, 98684fbbb481e4d3"},
    {0, 3, 5, 1, 14, "8 runners, place 3, 486 ticks, de8c57ca06c1a91e"},
    {2, 5, 2, 3, 15, "16 runners, place 13, 478 ticks, 1a1ec2f4725f0429"},
    {1, 4, 1, 2, 16, "13 runners, place 2, 324 ticks, de866ae4666772a1"},
};

// The same races in English: the same draws and the same ride, other texts on the card, the
// race screen and the result.
constexpr RaceCase kEnglishRaces[] = {
    {0, 0, 0, 0, 11, "15 runners, place 1, 241 ticks, 4341fbfa0124f083", "en"},
    {1, 1, 3, 2, 12, "15 runners, place 1, 374 ticks, cf6e6b5c6b1c3f42", "en"},
    {2, 2, 6, 4, 13, "8 runners, place 3, 469 ticks, 846cc624fb6cbd51", "en"},
    {0, 3, 5, 1, 14, "8 runners, place 3, 486 ticks, def7a25eb0cca9fe", "en"},
    {2, 5, 2, 3, 15, "16 runners, place 13, 478 ticks, 9009f5c262e2f7c5", "en"},
    {1, 4, 1, 2, 16, "13 runners, place 2, 324 ticks, 96b796194ba6fe05", "en"},
};

// The pinned steps' file of a run: English runs have their own.
std::string StepsName(std::string name, const char* language) {
    return language == nullptr ? name : name + "-" + language;
}

void PrintTo(const RaceCase& c, std::ostream* out) {
    *out << "seed " << c.seed;
}

class GoldenRaceTest : public ::testing::TestWithParam<RaceCase> {};

TEST_P(GoldenRaceTest, EveryFrameOfTheRaceIsAsBefore) {
    const RaceCase& c = GetParam();
    test::TestGame t{{.language = c.language}};
    if (test::GeneratedDataFolder().empty()) GTEST_SKIP() << "the generated data files are not built";
    // Five scenarios cleared, so that the world challenge is offered.
    t.folder.WriteFile(kSaveFileName, FormatSaveFile(Progress{1, 1, 1, 1, 1, 0}));
    t.Start();
    GameState& s = t.game.state;
    race::Field& f = race::FieldOf(t.game);
    ASSERT_EQ(s.ScreenMode, ScreenMode::Title);
    t.game.random.Seed(c.seed);
    t.ClickButton(c.difficulty);
    t.ClickButton(c.scenario);
    t.ClickButton(9);
    t.ClickButton(c.horse);
    t.ClickButton(9);
    ASSERT_EQ(s.ScreenMode, ScreenMode::RaceCard);
    s.RaceIndex = static_cast<std::uint8_t>(c.race);
    s.LostARace = false;
    ShowRaceCard(t.game);
    test::Settle(t.game);
    StepRecorder steps(t.game, StepsName("race-s" + std::to_string(c.scenario) + "-r" +
                                             std::to_string(c.race) + "-d" + std::to_string(c.difficulty),
                                         c.language));
    HashTicks(t, ScreenMode::RaceCard, 40, steps, "race card", 0,
              [] { return true; });  // the card's animation
    t.ClickButton(0);
    ASSERT_EQ(s.ScreenMode, ScreenMode::Race);
    steps.Add(t.Frame(), "race start");

    // Ridden with the mouse, through the live mouse, as a player rides.
    test::RidingStrategy rider;
    Ticks run;
    while (s.ScreenMode == ScreenMode::Race && run.ticks < 6000) {
        const RideCommand command = rider.Next(f);
        const int x = command.steer == Steer::Inward ? 100 : command.steer == Steer::Outward ? 540 : 320;
        t.platform.MoveCursor(x, command.urge ? 260 : 240);
        if (command.whip == Whip::Shoulder) t.platform.QueueMouseRelease(platform::kLeftButton);
        if (command.whip == Whip::Full) t.platform.QueueMouseRelease(platform::kRightButton);
        run.ticks += HashTicks(t, ScreenMode::Race, 1, steps, "race", run.ticks, [] { return true; }).ticks;
    }
    ASSERT_EQ(s.ScreenMode, ScreenMode::Result) << "the race did not end";
    steps.Add(t.Frame(), "result");

    EXPECT_EQ(Figures(f.LastRunner + 1, f.Place[f.PlayerSlot], run.ticks, steps.Folded()), c.figures);
    steps.Finish();
}

std::string RaceCaseName(const ::testing::TestParamInfo<RaceCase>& info) {
    const RaceCase& c = info.param;
    return "Scenario" + std::to_string(c.scenario) + "Race" + std::to_string(c.race) + "Difficulty" +
           std::to_string(c.difficulty);
}

INSTANTIATE_TEST_SUITE_P(Races, GoldenRaceTest, ::testing::ValuesIn(kRaces), RaceCaseName);
INSTANTIATE_TEST_SUITE_P(EnglishRaces, GoldenRaceTest, ::testing::ValuesIn(kEnglishRaces), RaceCaseName);

// The tutorial from the title's button to its end, as the figures of its run.
std::string TutorialFigures(const char* language) {
    test::TestGame t{{.language = language}};
    t.Start();
    t.game.random.Seed(21);
    t.ClickButton(3);
    if (t.game.state.ScreenMode != ScreenMode::Tutorial) return "the tutorial did not start";
    StepRecorder steps(t.game, StepsName("tutorial", language));
    steps.Add(t.Frame(), "tutorial start");
    const Ticks run = HashTicks(t, ScreenMode::Tutorial, 20000, steps, "tutorial", 0, [] { return true; });
    EXPECT_EQ(t.game.state.ScreenMode, ScreenMode::Title) << "the tutorial did not end at the title";
    steps.Finish();
    return Figures(run.ticks, run.hash);
}

TEST(GoldenTest, EveryFrameOfTheTutorialIsAsBefore) {
    if (test::GeneratedDataFolder().empty()) GTEST_SKIP() << "the generated data files are not built";
    EXPECT_EQ(TutorialFigures(nullptr), "575 ticks, 900528a6b61f7fc5");
}

TEST(GoldenTest, EveryFrameOfTheEnglishTutorialIsAsBefore) {
    if (test::GeneratedDataFolder().empty()) GTEST_SKIP() << "the generated data files are not built";
    EXPECT_EQ(TutorialFigures("en"), "575 ticks, 90f336d217210f70");
}

// The epilogue as the career end of a completed world challenge starts it, to its end.
std::string EpilogueFigures(const char* language) {
    test::TestGame t{{.language = language}};
    t.Start();
    GameState& s = t.game.state;
    t.game.random.Seed(22);
    s.SelectedScenario = 5;
    s.CareerOutcome = CareerOutcome::Complete;
    ShowCareerEnd(t.game);
    test::Settle(t.game);
    if (s.ScreenMode != ScreenMode::Epilogue) return "the epilogue did not start";
    StepRecorder steps(t.game, StepsName("epilogue", language));
    const Ticks run = HashTicks(t, ScreenMode::Epilogue, 20000, steps, "epilogue", 0, [&] {
        return epilogue::EpilogueCountersOf(t.game).EpilogueStep != epilogue::kIdleStep;
    });
    EXPECT_EQ(epilogue::EpilogueCountersOf(t.game).EpilogueStep, epilogue::kIdleStep)
        << "the epilogue did not reach its end";
    steps.Finish();
    return Figures(run.ticks, run.hash);
}

TEST(GoldenTest, EveryFrameOfTheEpilogueIsAsBefore) {
    if (test::GeneratedDataFolder().empty()) GTEST_SKIP() << "the generated data files are not built";
    EXPECT_EQ(EpilogueFigures(nullptr), "1333 ticks, 5e13b6b7979be94d");
}

TEST(GoldenTest, EveryFrameOfTheEnglishEpilogueIsAsBefore) {
    if (test::GeneratedDataFolder().empty()) GTEST_SKIP() << "the generated data files are not built";
    EXPECT_EQ(EpilogueFigures("en"), "1333 ticks, e6464b3ccaaeac53");
}

}  // namespace
}  // namespace zarvo
