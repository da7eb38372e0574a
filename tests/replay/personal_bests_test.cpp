// Personal bests: the records file read and written as the game writes it, refused when
// damaged and rebuilt from the kept replays, and the best rides on the race card.
#include "race/personal_bests.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "present/primitives.hpp"
#include "race/race_replay.hpp"
#include "replay_game.hpp"
#include "robust/stderr_lines.hpp"
#include "support/screen_text.hpp"

namespace zarvo {
namespace {

using race::BestRide;
using race::Records;

TEST(RecordsFileTest, WhatIsWrittenReadsBackTheSame) {
    Records records;
    records.Note(0, 0, 0, {3, 812});
    records.Note(5, 9, 4, {1, 65535});
    records.Note(2, 4, 1, {16, 0});
    const std::string text = race::FormatRecords(records);
    const std::optional<Records> back = race::ParseRecords(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, records);
    EXPECT_EQ(race::ParseRecords(race::FormatRecords(Records{})), Records{});
}

TEST(RecordsFileTest, AnythingTheGameWouldNotWriteIsRefused) {
    const std::string_view head = "zarvo records 1\n";
    for (const std::string& text : {
             std::string(""), std::string("zarvo records 2\n"),
             std::string("zarvo records 1"),                    // no line end
             std::string(head) + "0 0 0 3 812",                 // the last line cut short
             std::string(head) + "6 0 0 3 812\n",               // no such scenario
             std::string(head) + "0 10 0 3 812\n",              // no such race
             std::string(head) + "0 0 5 3 812\n",               // no such horse
             std::string(head) + "0 0 0 0 812\n",               // a place of nobody
             std::string(head) + "0 0 0 17 812\n",              // behind the last runner
             std::string(head) + "0 0 0 3 65536\n",             // a time out of range
             std::string(head) + "0 0 0 3 -1\n",                //
             std::string(head) + "0 0 0 3\n",                   // a field missing
             std::string(head) + "0 0 0 3 812 7\n",             // one too many
             std::string(head) + "0 0 0 3 8x2\n",               //
             std::string(head) + "0 0 0 3 812\n0 0 0 2 700\n",  // the same ride twice
         }) {
        EXPECT_FALSE(race::ParseRecords(text)) << text;
    }
}

TEST(BestRideTest, APlaceFirstThenAKnownShorterTime) {
    struct Case {
        BestRide ride, best;
        bool better;
    };
    for (const Case& c : {
             Case{{5, 900}, {}, true},
             Case{{}, {}, false},
             Case{{}, {5, 900}, false},
             Case{{2, 900}, {3, 700}, true},
             Case{{3, 700}, {2, 900}, false},
             Case{{3, 699}, {3, 700}, true},
             Case{{3, 700}, {3, 700}, false},
             Case{{3, 700}, {3, 0}, true},  // a time beats none at the same place
             Case{{3, 0}, {3, 700}, false},
             Case{{1, 0}, {2, 500}, true},
         }) {
        EXPECT_EQ(race::Better(c.ride, c.best), c.better)
            << int(c.ride.place) << " " << c.ride.ticks << " vs " << int(c.best.place) << " " << c.best.ticks;
    }
    Records records;
    EXPECT_TRUE(records.Note(1, 2, 3, {4, 800}));
    EXPECT_FALSE(records.Note(1, 2, 3, {5, 600}));
    EXPECT_TRUE(records.Note(1, 2, 0, {2, 900}));
    EXPECT_EQ(records.Overall(1, 2), (BestRide{2, 900}));
    EXPECT_EQ(records.With(1, 2, 3), (BestRide{4, 800}));
    EXPECT_FALSE(records.Note(6, 0, 0, {1, 1}));
    EXPECT_EQ(race::BestTime({3, 0}), "");
    EXPECT_EQ(race::BestTime({1, 723}), " 1:12.3");
    EXPECT_EQ(race::BestTime({12, 1500}), " 2:30.0");
    EXPECT_EQ(race::BestTime({12, 65535}), " 109:13.5");
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The right-aligned lines of the card, as the player reads them.
bool CardShows(test::ReplayGame& g, const std::string& text, int y) {
    present::Window& w = g.t.game.window;
    const int width = w.GothicFont().Measure(text, present::PointsToPixels(14));
    return test::ShowsText(w, g.t.Frame(), text, 14, present::kWhite, present::kWindowWidth - 8 - width + 1,
                           y + 1);
}

// A game whose folder already holds `records` when it reaches the first card of
// scenario 0 with horse 0.
struct CardCase {
    std::string records;
    std::string overall;  // empty: no line at all
    std::string mine;
};

class BestsOnTheCardTest : public ::testing::TestWithParam<CardCase> {};

TEST_P(BestsOnTheCardTest, TheCardShowsTheBestOfItsRaceAndOfItsHorse) {
    const CardCase& c = GetParam();
    test::ReplayGame g({7, 1, 0, 0}, true);
    // The card was drawn already: reach it again through a fresh reading of the file.
    { std::ofstream(g.t.folder.Path() + "records", std::ios::binary) << c.records; }
    race::Keeper(g.t.game).bests = {};
    RequestScreen(g.t.game, ScreenMode::RaceCard);
    test::Settle(g.t.game);
    ASSERT_EQ(g.s.ScreenMode, ScreenMode::RaceCard);
    if (c.overall.empty()) {
        EXPECT_FALSE(CardShows(g, "自己ベスト", 4));
        return;
    }
    EXPECT_TRUE(CardShows(g, c.overall, 4)) << c.overall;
    EXPECT_TRUE(CardShows(g, c.mine, 30)) << c.mine;
}

INSTANTIATE_TEST_SUITE_P(
    Records, BestsOnTheCardTest,
    ::testing::Values(CardCase{"zarvo records 1\n", "", ""},
                      CardCase{"zarvo records 1\n0 1 0 1 500\n", "", ""},  // another race
                      CardCase{"zarvo records 1\n0 0 0 2 653\n0 0 1 1 640\n", "自己ベスト 1着 1:04.0",
                               "この馬で 2着 1:05.3"},
                      CardCase{"zarvo records 1\n0 0 3 4 0\n", "自己ベスト 4着", "この馬では初めて"}));

TEST(PersonalBestsTest, ARideIsKeptWithItsPlaceAndItsTimeToTheLine) {
    test::ReplayGame g({7, 1, 0, 0}, true);
    g.RideLive();
    const race::RideAnalysis a = race::AnalyseRide(g.t.game);
    std::size_t ticks = 0;
    while (ticks < a.trace.size() && a.trace[ticks].distance <= a.distance) ++ticks;
    const std::optional<Records> file = race::ParseRecords(ReadText(g.t.folder.Path() + "records"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->With(0, 0, 0),
              (BestRide{static_cast<std::uint8_t>(a.place), static_cast<std::uint16_t>(ticks + 1)}));
    Records only;
    only.Note(0, 0, 0, file->With(0, 0, 0));
    EXPECT_EQ(*file, only);
}

TEST(PersonalBestsTest, AWorseRideLeavesTheBestAsItWas) {
    test::ReplayGame g({7, 1, 0, 0}, true);
    const std::string path = g.t.folder.Path() + "records";
    const std::string best = "zarvo records 1\n0 0 0 1 10\n";
    { std::ofstream(path, std::ios::binary) << best; }
    race::Keeper(g.t.game).bests = {};
    g.RideLive();
    EXPECT_EQ(ReadText(path), best);
}

// The file damaged: kept aside, said once, and what the kept replays know takes its place: the
// ride's place, and its time to the line from running it again.
TEST(PersonalBestsTest, ADamagedFileIsKeptAsideAndRebuiltFromTheReplays) {
    test::ReplayGame g({7, 1, 0, 0}, true);
    g.RideLive();
    const std::string path = g.t.folder.Path() + "records";
    const std::optional<Records> written = race::ParseRecords(ReadText(path));
    ASSERT_TRUE(written);
    const BestRide ride = written->With(0, 0, 0);
    ASSERT_NE(ride.ticks, 0);
    const std::string damaged("zarvo records 1\n0 0 0 1 1\0garbage", 33);
    { std::ofstream(path, std::ios::binary) << damaged; }
    race::Keeper(g.t.game).bests = {};
    test::StderrLines said;
    const race::RecordsKeeper& k = race::LoadRecords(g.t.game);
    race::LoadRecords(g.t.game);
    const std::vector<std::string> lines = said.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
    EXPECT_FALSE(k.off);
    EXPECT_EQ(k.records.With(0, 0, 0), ride);
    EXPECT_EQ(ReadText(path + ".bak"), damaged);
    const std::optional<Records> rebuilt = race::ParseRecords(ReadText(path));
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(*rebuilt, k.records);
}

// A kept ride that no longer ends as its file says is no proof of a time: its place is kept
// without one.
TEST(PersonalBestsTest, ARebuiltRideThatEndsOtherwiseHasNoTime) {
    test::ReplayGame g({7, 1, 0, 0}, true);
    g.RideLive();
    const race::ReplayKeeper& r = race::Keeper(g.t.game);
    race::ReplayData ride = r.data;
    // Stopped half way: the race never reaches the ending the file names.
    ride.commands.resize(ride.commands.size() / 2);
    ASSERT_TRUE(std::filesystem::remove(r.folder + r.lastSaved));
    ASSERT_EQ(race::WriteReplayFile(r.folder, r.lastSaved, ride), 0);
    const std::string path = g.t.folder.Path() + "records";
    { std::ofstream(path, std::ios::binary) << "damaged"; }
    race::Keeper(g.t.game).bests = {};
    test::StderrLines said;
    EXPECT_EQ(race::LoadRecords(g.t.game).records.With(0, 0, 0), (BestRide{ride.place, 0}));
}

TEST(PersonalBestsTest, AGameWithoutFilesKeepsAndShowsNone) {
    test::ReplayGame g({7, 1, 0, 0});
    g.RideLive();
    EXPECT_TRUE(race::LoadRecords(g.t.game).path.empty());
    EXPECT_EQ(race::LoadRecords(g.t.game).records, Records{});
}

// A first ride on a new machine: neither the replays folder nor the one above it is there yet.
TEST(PersonalBestsTest, TheFirstRideMakesTheFoldersAndSaysNothing) {
    test::ReplayGame g({7, 1, 0, 0});
    race::Keeper(g.t.game).folder = g.t.folder.Path() + "new/zarvo/replays/";
    race::Keeper(g.t.game).bests = {};
    test::StderrLines said;
    g.RideLive();
    EXPECT_EQ(said.Take(), std::vector<std::string>{});
    const std::optional<Records> file = race::ParseRecords(ReadText(g.t.folder.Path() + "new/zarvo/records"));
    ASSERT_TRUE(file);
    EXPECT_NE(file->With(0, 0, 0).place, 0);
}

}  // namespace
}  // namespace zarvo
