// The ghost of the best ride: the kept replay it comes from, run again to its recorded end;
// the race the same with and without it, the ghost where the kept ride was at every tick;
// and the card's one message when there is none to show.
#include "race/ghost.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "present/primitives.hpp"
#include "race/personal_bests.hpp"
#include "race/race_replay.hpp"
#include "replay_game.hpp"
#include "support/screen_text.hpp"

namespace zarvo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNoBest = "ゴースト：このレースの自己ベストはまだありません";
constexpr std::string_view kMissing = "ゴースト：自己ベストのリプレイが残っていません";
constexpr std::string_view kDamaged = "ゴースト：自己ベストのリプレイが壊れています";

// The card's line: centred at 12 points from y 400.
bool CardLineShows(test::ReplayGame& g, std::string_view text, present::Rgb colour) {
    present::Window& w = g.t.game.window;
    const int width = w.GothicFont().Measure(text, present::PointsToPixels(12));
    return test::ShowsText(w, g.t.Frame(), text, 12, colour, (present::kWindowWidth - width) / 2 + 1, 401);
}

// The first race ridden and kept, then its card again.
void RideAndComeBack(test::ReplayGame& g) {
    g.RideLive();
    g.s.RaceIndex = 0;
    RequestScreen(g.t.game, ScreenMode::RaceCard);
    test::Settle(g.t.game);
    ASSERT_EQ(g.s.ScreenMode, ScreenMode::RaceCard);
}

std::string SavedPath(test::ReplayGame& g) {
    return race::Keeper(g.t.game).folder + race::Keeper(g.t.game).lastSaved;
}

race::ReplayData Saved(test::ReplayGame& g) {
    std::string error;
    const std::optional<race::ReplayData> d = race::ReadReplayFile(SavedPath(g), error);
    EXPECT_TRUE(d) << error;
    return d.value_or(race::ReplayData{});
}

// The scripted rider's wishes through the mouse, as ReplayGame::RideLive gives them.
void RideOneTick(test::ReplayGame& g, test::RidingStrategy& rider) {
    const RideCommand c = rider.Next(g.f);
    g.t.platform.MoveCursor(c.steer == Steer::Inward    ? 100
                            : c.steer == Steer::Outward ? 540
                                                        : 320,
                            c.urge ? 260 : 240);
    if (c.whip != Whip::None)
        g.t.platform.QueueMouseRelease(c.whip == Whip::Shoulder ? platform::kLeftButton
                                                                : platform::kRightButton);
    g.NextTick(ScreenMode::Race);
}

TEST(GhostRunTest, AKeptRideRunsAgainToItsRecordedEndInItsRecordedTime) {
    test::ReplayGame g({7, 1, 0, 0}, true);
    g.RideLive();
    const race::ReplayData kept = Saved(g);
    race::KeptRun run;
    ASSERT_TRUE(race::PrepareRun(g.t.game, kept, run));
    EXPECT_EQ(run.playerTicks, race::LoadRecords(g.t.game).records.With(0, 0, 0).ticks);
    EXPECT_EQ(run.commands, kept.commands);

    // Each of these makes another race of it, which must not pass for the kept one.
    struct Change {
        const char* what;
        void (*apply)(race::ReplayData&);
    };
    for (const Change& c : {
             Change{"place",
                    [](race::ReplayData& d) { d.place = static_cast<std::uint8_t>(d.place % 8 + 1); }},
             Change{"field's generator", [](race::ReplayData& d) { d.fieldGenerator[0] ^= 1; }},
             Change{"race's generator", [](race::ReplayData& d) { d.raceGenerator[1] ^= 1; }},
             Change{"cut short", [](race::ReplayData& d) { d.commands.resize(d.commands.size() / 2); }},
             Change{"no commands", [](race::ReplayData& d) { d.commands.clear(); }},
             Change{"horse", [](race::ReplayData& d) { d.horse = 5; }},
             Change{"distance", [](race::ReplayData& d) { d.distance += 100; }},
         }) {
        race::ReplayData d = kept;
        c.apply(d);
        race::KeptRun other;
        EXPECT_FALSE(race::PrepareRun(g.t.game, d, other)) << c.what;
    }
}

// Three real rides of the first race in one folder: horse 0 first, horse 1 third, horse 2 first
// again in another time.
class GhostChoiceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (int horse = 0; horse < 3; ++horse) {
            test::ReplayGame g({7, 2, 0, horse}, true);
            g.RideLive();
            rides[horse] = Saved(g);
            ASSERT_TRUE(race::PrepareRun(g.t.game, rides[horse], runs[horse]));
        }
        ASSERT_LT(rides[0].place, rides[1].place) << "the rides must tell which place is better";
        ASSERT_EQ(rides[0].place, rides[2].place);
        ASSERT_NE(runs[0].playerTicks, runs[2].playerTicks) << "and which time is better";
    }
    void SetUp() override {
        t.Start();
        folder = t.folder.Path() + "replays/";
        fs::create_directories(folder);
        for (int k = 0; k < 3; ++k) ASSERT_EQ(race::WriteReplayFile(folder, kNames[k], rides[k]), 0);
    }
    race::BestRide BestOf(int horse) const { return {rides[horse].place, runs[horse].playerTicks}; }

    static constexpr const char* kNames[3] = {"20270101-100000-01-s1r01.zrp", "20270101-110000-01-s1r01.zrp",
                                              "20270101-120000-01-s1r01.zrp"};
    static inline race::ReplayData rides[3];
    static inline race::KeptRun runs[3];
    test::TestGame t;
    std::string folder;
};

TEST_F(GhostChoiceTest, TheHorsesOwnBestElseTheBestPlaceThenTimeOfAnyHorse) {
    race::Records records;
    for (int horse = 0; horse < 3; ++horse) records.Note(0, 0, horse, BestOf(horse));
    const int faster = runs[0].playerTicks < runs[2].playerTicks ? 0 : 2;
    struct Case {
        int horse;
        int ride;  // whose file
    };
    // Horse 3 has no ride of its own.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, faster}}) {
        const race::GhostChoice choice = race::ChooseGhost(t.game, records, folder, 0, 0, c.horse);
        EXPECT_EQ(choice.problem, "") << c.horse;
        EXPECT_EQ(choice.file, folder + kNames[c.ride]) << c.horse;
        EXPECT_EQ(choice.run.commands, rides[c.ride].commands) << c.horse;
        EXPECT_EQ(choice.run.playerTicks, runs[c.ride].playerTicks) << c.horse;
    }
}

TEST_F(GhostChoiceTest, ABestNoKeptRideMatchesIsMissing) {
    struct Case {
        const char* what;
        race::Records records;
        std::string_view problem;
    };
    race::Records faster;
    faster.Note(0, 0, 0, {rides[0].place, static_cast<std::uint16_t>(runs[0].playerTicks - 1)});
    // The horse that came in third, said to have done one place better.
    const int worse = 1;
    race::Records higher;
    higher.Note(0, 0, worse, {static_cast<std::uint8_t>(rides[worse].place - 1), 0});
    race::Records otherRace;
    otherRace.Note(0, 1, 0, BestOf(0));
    struct Asked {
        Case c;
        int horse;
    };
    for (const auto& [c, horse] :
         {Asked{{"a faster time", faster, kMissing}, 0}, Asked{{"a better place", higher, kMissing}, worse},
          Asked{{"none of this race", otherRace, kNoBest}, 0},
          Asked{{"none at all", race::Records{}, kNoBest}, 0}}) {
        const race::GhostChoice choice = race::ChooseGhost(t.game, c.records, folder, 0, 0, horse);
        EXPECT_EQ(choice.problem, c.problem) << c.what;
        EXPECT_EQ(choice.file, "") << c.what;
        EXPECT_TRUE(choice.run.commands.empty()) << c.what;
    }
    // A time not known (records rebuilt from the replays) takes the kept ride of that place.
    race::Records rebuilt;
    rebuilt.Note(0, 0, 0, {rides[0].place, 0});
    EXPECT_EQ(race::ChooseGhost(t.game, rebuilt, folder, 0, 0, 0).problem, "");
}

// Two games with the same past ride the same race, one with the ghost: every tick's field and
// generator are the same, and the frames differ only by the ghost's marks where the kept ride
// was at that tick.
TEST(GhostRaceTest, TheRaceIsTheSameWithAndWithoutTheGhostWhichFollowsTheKeptRide) {
    test::ReplayGame plain({7, 1, 0, 0}, true);
    test::ReplayGame ghosted({7, 1, 0, 0}, true);
    RideAndComeBack(plain);
    RideAndComeBack(ghosted);
    // The kept ride, tick by tick, as the analysis measures it.
    const std::vector<race::TracePoint> kept = race::AnalyseRide(ghosted.t.game).trace;
    ASSERT_FALSE(kept.empty());
    const std::uint64_t cardBefore = test::Hash(ghosted.t.Frame());
    EXPECT_TRUE(CardLineShows(ghosted, "G：自己ベストのゴーストと走る", present::kLightGrey));
    ghosted.Key('G');
    EXPECT_TRUE(CardLineShows(ghosted, "ゴースト：オン　G：消す", present::kWhite));
    EXPECT_NE(test::Hash(ghosted.t.Frame()), cardBefore);
    EXPECT_EQ(ghosted.t.game.random.Words(), plain.t.game.random.Words());
    EXPECT_EQ(ghosted.f, plain.f);

    ButtonClick(plain.t.game, 0);
    ButtonClick(ghosted.t.game, 0);
    test::Settle(plain.t.game);
    test::Settle(ghosted.t.game);
    const race::Ghost& ghost = race::GhostOf(ghosted.t.game);
    ASSERT_TRUE(ghost.running);
    test::RidingStrategy riders[2];
    const present::MapBox& map = ghosted.t.game.window.mapBox;
    int seenInView = 0;
    int seenOnMap = 0;
    std::size_t tick = 0;
    while (plain.s.ScreenMode == ScreenMode::Race && tick < 3000) {
        RideOneTick(plain, riders[0]);
        RideOneTick(ghosted, riders[1]);
        ++tick;
        ASSERT_EQ(ghosted.s.ScreenMode, plain.s.ScreenMode) << tick;
        ASSERT_EQ(ghosted.f, plain.f) << tick;
        ASSERT_EQ(ghosted.t.game.random.Words(), plain.t.game.random.Words()) << tick;
        if (plain.s.ScreenMode != ScreenMode::Race) break;
        const race::Field& g = ghost.race.field;
        const std::size_t k = std::min(tick, kept.size()) - 1;
        ASSERT_EQ(g.DistanceRun[g.PlayerSlot], kept[k].distance) << tick;
        ASSERT_EQ(g.Lane[g.PlayerSlot], kept[k].lane) << tick;

        // Every pixel the two frames differ in is one the ghost lit half way.
        const present::Surface& with = ghosted.t.Frame();
        const present::Surface without = plain.t.Frame();
        const auto half = [](present::Rgb under, present::Rgb ink) {
            return ((under & 0xFEFEFEu) >> 1) + ((ink & 0xFEFEFEu) >> 1);
        };
        for (int y = 0; y < with.Height(); ++y) {
            for (int x = 0; x < with.Width(); ++x) {
                const present::Rgb a = without.Pixel(x, y), b = with.Pixel(x, y);
                if (a == b) continue;
                const bool inView = x >= 80 && x < 560 && y >= 123 && y < 323;
                const bool onMap = x >= map.left && y >= map.top;
                ASSERT_TRUE((inView && b == half(a, present::kWhite)) ||
                            (onMap && b == half(a, present::kBlue)))
                    << tick << " at " << x << "," << y;
            }
        }
        // The map's faint disc at the kept ride's spot, where the player's marker leaves it to see.
        for (int dy = -5; dy <= 5; ++dy) {
            for (int dx = -5; dx <= 5; ++dx) {
                const int x = map.left + ghost.mapX + dx, y = map.top + ghost.mapY + dy;
                const present::Rgb under = without.Pixel(x, y);
                if (dx * dx + dy * dy > 25 || under == present::kRed || under == present::kDarkRed) continue;
                EXPECT_EQ(with.Pixel(x, y), half(under, present::kBlue)) << tick;
                ++seenOnMap;
            }
        }
        // The dotted frame's corner where the kept horse is in the view.
        const int left = 80 + g.DistanceRun[g.PlayerSlot] - plain.f.DistanceRun[plain.f.PlayerSlot] + 219;
        const int top = 131 + g.Lane[g.PlayerSlot];
        const bool finishView = plain.f.DistanceRun[plain.f.PlayerSlot] >= plain.f.RaceDistance - 480;
        if (!finishView && left >= 80 && left < 560 && without.Pixel(left, top) != present::kWhite) {
            EXPECT_EQ(with.Pixel(left, top), half(without.Pixel(left, top), present::kWhite)) << tick;
            ++seenInView;
        }
    }
    EXPECT_EQ(plain.s.ScreenMode, ScreenMode::Result);
    EXPECT_FALSE(ghost.running);
    EXPECT_GT(seenOnMap, 100);
    EXPECT_GT(seenInView, 20);
}

// Nothing to show: one message on the card, the ghost stays off, nothing else moves.
struct NoGhostCase {
    const char* what;
    bool ride;                               // the race ridden and kept first
    void (*spoil)(const std::string& path);  // what then happens to its replay
    std::string_view message;
};

class NoGhostTest : public ::testing::TestWithParam<NoGhostCase> {};

TEST_P(NoGhostTest, TheCardSaysWhyOnceAndTheRaceRunsWithout) {
    const NoGhostCase& c = GetParam();
    test::ReplayGame g({7, 1, 0, 0}, true);
    if (c.ride) {
        RideAndComeBack(g);
        c.spoil(SavedPath(g));
    }
    const present::Surface before = g.t.Frame();
    const race::GeneratorWords words = g.t.game.random.Words();
    const race::Field field = g.f;
    g.Key('G');
    EXPECT_TRUE(CardLineShows(g, c.message, present::kYellow)) << c.what;
    // The line's band alone has changed.
    const present::Surface& after = g.t.Frame();
    for (int y = 0; y < after.Height(); ++y) {
        if (y >= 384 && y < 436) continue;
        for (int x = 0; x < after.Width(); ++x) ASSERT_EQ(after.Pixel(x, y), before.Pixel(x, y)) << c.what;
    }
    EXPECT_EQ(g.t.game.random.Words(), words);
    EXPECT_EQ(g.f, field);
    EXPECT_FALSE(race::GhostOf(g.t.game).on);
    ButtonClick(g.t.game, 0);
    test::Settle(g.t.game);
    EXPECT_EQ(g.s.ScreenMode, ScreenMode::Race);
    EXPECT_FALSE(race::GhostOf(g.t.game).running) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoGhostTest,
    ::testing::Values(
        NoGhostCase{"never ridden", false, nullptr, kNoBest},
        NoGhostCase{"deleted", true, [](const std::string& path) { fs::remove(path); }, kMissing},
        NoGhostCase{"garbage", true,
                    [](const std::string& path) { std::ofstream(path, std::ios::binary) << "not a replay"; },
                    kDamaged},
        NoGhostCase{"ends otherwise", true,
                    [](const std::string& path) {
                        std::string error;
                        race::ReplayData d = race::ReadReplayFile(path, error).value();
                        d.raceGenerator[2] ^= 4;
                        fs::remove(path);
                        const fs::path p(path);
                        EXPECT_EQ(race::WriteReplayFile(p.parent_path().string(), p.filename().string(), d),
                                  0);
                    },
                    kDamaged}));

TEST(GhostKeyTest, GAgainSwitchesItOff) {
    test::ReplayGame g({7, 1, 0, 0}, true);
    RideAndComeBack(g);
    g.Key('G');
    ASSERT_TRUE(race::GhostOf(g.t.game).on);
    g.Key('G');
    EXPECT_TRUE(CardLineShows(g, "G：自己ベストのゴーストと走る", present::kLightGrey));
    EXPECT_FALSE(race::GhostOf(g.t.game).on);
    ButtonClick(g.t.game, 0);
    test::Settle(g.t.game);
    EXPECT_FALSE(race::GhostOf(g.t.game).running);
}

}  // namespace
}  // namespace zarvo
