// zarvo-sim plays its careers on the race model alone. Each must go as it goes through the
// game's screens: the same races, fields, places and verdicts, and the generator at the same
// word after every race.
#include "sim/model_career.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sim/career_sim.hpp"

namespace {

using zarvo::sim::HeadlessGame;
using zarvo::sim::ModelCareers;
using zarvo::sim::RaceRecord;
using zarvo::sim::Settings;
using zarvo::sim::Tally;

const std::string kData = std::string(ZARVO_GAME_DIR) + "/Data";

// The start time and the sound's stage follow the game's clock, which the model has not got;
// nothing of the rules reads them.
zarvo::race::Field RulesOf(zarvo::race::Field f) {
    f.RaceStartTime = 0;
    f.RaceSoundStage = zarvo::race::RaceSound::None;
    return f;
}

void ExpectSameRaces(const std::vector<RaceRecord>& screens, const std::vector<RaceRecord>& model) {
    ASSERT_FALSE(screens.empty());
    ASSERT_EQ(screens.size(), model.size());
    for (std::size_t i = 0; i < screens.size(); ++i) {
        SCOPED_TRACE("race " + std::to_string(i) + " of the career");
        EXPECT_EQ(screens[i].race, model[i].race);
        EXPECT_EQ(screens[i].place, model[i].place);
        EXPECT_EQ(screens[i].verdict, model[i].verdict);
        EXPECT_TRUE(RulesOf(screens[i].field) == RulesOf(model[i].field));
        EXPECT_EQ(screens[i].words, model[i].words);
    }
}

void ExpectSameTally(const Tally& a, const Tally& b) {
    for (int r = 0; r < zarvo::sim::kMaxRaces; ++r) {
        EXPECT_EQ(a.races[r].ridden, b.races[r].ridden) << "race " << r;
        EXPECT_EQ(a.races[r].cleared, b.races[r].cleared) << "race " << r;
        EXPECT_EQ(a.races[r].places, b.races[r].places) << "race " << r;
        EXPECT_EQ(a.races[r].runners, b.races[r].runners) << "race " << r;
    }
    EXPECT_EQ(a.careers, b.careers);
    EXPECT_EQ(a.complete, b.complete);
    EXPECT_EQ(a.gameEnd, b.gameEnd);
    EXPECT_EQ(a.gameOver, b.gameOver);
    EXPECT_EQ(a.stuck, b.stuck);
}

// Careers that end in each way (a condition missed, the final lost or not earned, the final
// won, the world challenge's epilogue), at every difficulty, a fixed horse and the five in turn.
TEST(ModelCareer, GoesAsThroughTheScreens) {
    if (!std::filesystem::exists(kData)) GTEST_SKIP() << "no generated Data folder";
    const Settings cases[] = {{0, 0, -1, 11}, {1, 2, -1, 4}, {3, 1, 2, 5}, {5, 0, -1, 7}};
    HeadlessGame game(kData);
    ASSERT_TRUE(game.Started());
    ModelCareers model;
    Tally screensTally;
    Tally modelTally;
    for (const Settings& s : cases) {
        for (long k = 0; k < 5; ++k) {
            SCOPED_TRACE("scenario " + std::to_string(s.scenario) + ", difficulty " +
                         std::to_string(s.difficulty) + ", career " + std::to_string(k));
            std::vector<RaceRecord> screens;
            std::vector<RaceRecord> alone;
            game.PlayCareer(s, k, screensTally, &screens);
            model.PlayCareer(s, k, modelTally, &alone);
            ExpectSameRaces(screens, alone);
        }
    }
    ExpectSameTally(screensTally, modelTally);
    // The cases reach every ending, so each is compared.
    EXPECT_GT(modelTally.complete, 0);
    EXPECT_GT(modelTally.gameEnd, 0);
    EXPECT_GT(modelTally.gameOver, 0);
}

// A race of the calendar alone, the final among them, as if every race before it had been won.
TEST(ModelCareer, RacesAloneGoAsThroughTheScreens) {
    if (!std::filesystem::exists(kData)) GTEST_SKIP() << "no generated Data folder";
    HeadlessGame game(kData);
    ASSERT_TRUE(game.Started());
    ModelCareers model;
    const Settings s{2, 1, -1, 9};
    for (const int race : {0, 3, 6}) {
        for (long k = 0; k < 3; ++k) {
            SCOPED_TRACE("race " + std::to_string(race) + ", run " + std::to_string(k));
            std::vector<RaceRecord> screens;
            std::vector<RaceRecord> alone;
            Tally a;
            Tally b;
            game.PlayRace(s, race, k, a, &screens);
            model.PlayRace(s, race, k, b, &alone);
            ExpectSameRaces(screens, alone);
            ExpectSameTally(a, b);
        }
    }
}

}  // namespace
