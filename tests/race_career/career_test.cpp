// Whole careers played through the screens, every race ridden by the scripted rider.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "core/race_field.hpp"
#include "core/save_file.hpp"
#include "data/calendar.hpp"
#include "rider/scripted_rider.hpp"
#include "support/test_game.hpp"

namespace zarvo {
namespace {

// Returns the first visible button with this caption, or -1 when there is none. A hidden button
// does not match, whatever caption it holds.
int ButtonWithCaption(const present::Window& w, std::string_view caption) {
    for (int i = 0; i < present::kButtonCount; ++i) {
        if (w.buttons[i].visible && w.buttons[i].caption == caption) return i;
    }
    return -1;
}

// Both lists grow by one for each finished race, so entry k of each belongs to race k.
struct Career {
    std::vector<int> places;
    std::vector<std::string> buttons;  // the result screen's button after each race
};

// From the title: the difficulty, the scenario, the horse, then every race to the career end.
Career PlayCareer(test::TestGame& t, int difficulty, int scenario, int horse) {
    GameState& s = t.game.state;
    race::Field& f = race::FieldOf(t.game);
    present::Window& w = t.game.window;
    Career career;
    // The menu choices are passed on as button numbers, while the confirming button is found by
    // its caption.
    t.ClickButton(difficulty);
    t.ClickButton(scenario);
    t.ClickButton(ButtonWithCaption(w, "決定"));
    t.ClickButton(horse);
    t.ClickButton(ButtonWithCaption(w, "決定"));
    test::RidingStrategy rider;
    // The loop ends when a result button leads somewhere other than the next race card. The count
    // is a second bound, so a career that never ends cannot hang the test.
    while (s.ScreenMode == ScreenMode::RaceCard && career.places.size() < data::kRacesPerScenario) {
        t.ClickButton(ButtonWithCaption(w, "Race Start"));
        EXPECT_EQ(s.ScreenMode, ScreenMode::Race);
        test::RideRace(t.game, rider);
        // Without a result screen there is no place to record, and the tests then see a career
        // that is too short.
        if (s.ScreenMode != ScreenMode::Result) break;
        career.places.push_back(f.Place[f.PlayerSlot]);
        for (int i = 0; i < 4; ++i) {
            if (w.buttons[i].visible) {
                // The caption is copied before the click, since the click moves on to another
                // screen.
                career.buttons.push_back(w.buttons[i].caption);
                t.ClickButton(i);
                break;
            }
        }
    }
    return career;
}

// Counts up to the scenario's final race, leaving it out. The scenario must contain one, because
// nothing else stops the loop.
int RacesBeforeTheFinal(int scenario) {
    int races = 0;
    while (data::Calendar()[scenario][races].ClearCondition != data::kFinalRace) ++races;
    return races;
}

TEST(CareerTest, AWonCareerEndsCompleteAndIsSaved) {
    test::TestGame t;
    t.Start();
    const Career career = PlayCareer(t, 0, 0, 2);
    const GameState& s = t.game.state;
    const int races = RacesBeforeTheFinal(0) + 1;
    ASSERT_EQ(static_cast<int>(career.places.size()), races);
    for (int k = 0; k < races; ++k) EXPECT_EQ(career.places[k], 1) << "race " << k;
    // Stops one short of the end, as the last race has a different button.
    for (int k = 0; k + 1 < races; ++k) EXPECT_EQ(career.buttons[k], "Next Race");
    EXPECT_EQ(career.buttons.back(), "Complete!!");
    EXPECT_EQ(s.CareerOutcome, CareerOutcome::Complete);
    EXPECT_EQ(s.ScreenMode, ScreenMode::CareerEnd);
    EXPECT_EQ(s.ScenarioProgress[0], 1);
    EXPECT_EQ(t.game.window.buttons[0].caption, "Return to Title");

    // Back to the title, then quit: the completion reaches the save file.
    t.ClickButton(0);
    EXPECT_EQ(s.ScreenMode, ScreenMode::Title);
    t.platform.QueueAltF4();
    t.Pump();
    ASSERT_TRUE(t.unloaded);
    // Value-initialised to zeros, so the file must show scenario 0 completed and no progress in
    // any other.
    Progress saved{};
    saved[0] = 1;
    EXPECT_EQ(t.folder.ReadFile(kSaveFileName), FormatSaveFile(saved));
}

TEST(CareerTest, AMissedConditionEndsTheCareerWithNothingRecorded) {
    test::TestGame t;
    t.Start();
    const Career career = PlayCareer(t, 0, 1, 1);
    const GameState& s = t.game.state;
    // Must be fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(career.buttons.empty());
    EXPECT_EQ(career.buttons.back(), "Game over...");
    EXPECT_EQ(s.CareerOutcome, CareerOutcome::GameOver);
    EXPECT_EQ(s.ScreenMode, ScreenMode::CareerEnd);
    EXPECT_EQ(s.ScenarioProgress[1], 0);
}

// The balance simulator plays headless; its figures hold only if the races are the same.
TEST(CareerTest, AHeadlessCareerRunsTheSameRacesAndPresentsNothing) {
    struct Run {
        Career career;
        // One more draw taken after the career. It would give away a headless run that used the
        // generator more or less often, even if all the places agreed.
        double nextDraw = 0;
        int presents = 0;
    };
    auto play = [](bool headless) {
        test::TestGame t;
        // Set before Start, so that the opening screen is not presented either.
        t.game.window.SetHeadless(headless);
        t.Start();
        Run run;
        run.career = PlayCareer(t, 1, 3, 4);
        run.nextDraw = t.game.random.Next();
        run.presents = t.platform.presents;
        return run;
    };
    const Run watched = play(false);
    const Run headless = play(true);
    // Makes sure the comparison below covers at least two races, as two empty careers would also
    // be equal.
    ASSERT_GE(watched.career.places.size(), 2u);
    EXPECT_EQ(headless.career.places, watched.career.places);
    EXPECT_EQ(headless.career.buttons, watched.career.buttons);
    EXPECT_EQ(headless.nextDraw, watched.nextDraw);
    EXPECT_GT(watched.presents, 100);
    EXPECT_EQ(headless.presents, 0);
}

}  // namespace
}  // namespace zarvo
