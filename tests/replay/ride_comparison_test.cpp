// Two rides of one race on the analysis page: the best kept ride or the one marked on the shelf
// drawn beside this one, as the player sees it; and the end of a replay asked for on the
// command line, which offers the analysis.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/shutdown.hpp"
#include "core/event_loop.hpp"
#include "platform/platform.hpp"
#include "present/primitives.hpp"
#include "race/personal_bests.hpp"
#include "race/race_replay.hpp"
#include "replay_game.hpp"
#include "support/screen_text.hpp"

namespace zarvo {
namespace {

namespace fs = std::filesystem;
using test::Hash;

// Each test drives the game by its keys and reads the drawn frame back, checking text, colour
// counts and whole-frame hashes. A fixture rides one race twice into one folder, so the second
// game finds the first ride when its analysis page opens. The later tests go on from the second
// game's result screen, mark or spoil the first ride's file, then open the page again. The last
// test stands apart: it saves one ride and hands it to fresh games at start-up.
constexpr present::Rgb kBlue = present::MakeRgb(120, 200, 255);
constexpr present::Rgb kMine = present::MakeRgb(255, 80, 64);

// Urged on every stride and whipped at the gate: a worse ride than the scripted rider's.
void RideBadly(test::ReplayGame& g) {
    // The race card must be up, since button 0 is what starts the race from there.
    ASSERT_EQ(g.s.ScreenMode, ScreenMode::RaceCard);
    ButtonClick(g.t.game, 0);
    test::Settle(g.t.game);
    // The 3000 ticks bound the loop, so a race that never finishes fails at the check for the
    // result screen instead of hanging the run.
    for (int tick = 0; g.s.ScreenMode == ScreenMode::Race && tick < 3000; ++tick) {
        // The cursor jumps between y 300 on even ticks and y 180 on odd ones, which urges the
        // horse without a pause; the single release at tick 30 is the whip.
        g.t.platform.MoveCursor(320, tick % 2 == 0 ? 300 : 180);
        if (tick == 30) g.t.platform.QueueMouseRelease(platform::kLeftButton);
        g.NextTick(ScreenMode::Race);
    }
    ASSERT_EQ(g.s.ScreenMode, ScreenMode::Result);
}

// The same race ridden twice into one replays folder: well first, badly second.
class TwoRides : public ::testing::Test {
  protected:
    // The second game's folder has to be set before its ride, because that ride is saved as it
    // ends. What the tests need of each ride is copied out of the keeper straight after it.
    void SetUp() override {
        first.RideLive();
        folder = race::Keeper(first.t.game).folder;
        best = race::Keeper(first.t.game).data;
        bestTicks = race::Keeper(first.t.game).playerTicks;
        bestFile = race::Keeper(first.t.game).lastSaved;
        race::Keeper(second.t.game).folder = folder;
        RideBadly(second);
        ride = race::Keeper(second.t.game).data;
        rideFile = race::Keeper(second.t.game).lastSaved;
        // A lower place is better. With equal places the first ride would no longer be plainly the
        // best, and the "places behind" line would have no difference to show.
        ASSERT_LT(best.place, ride.place) << "the second ride must finish behind the first";
    }

    bool Shows(std::string_view text, double points, present::Rgb colour, int x, int y) {
        return test::ShowsText(second.t.game.window, second.t.Frame(), text, points, colour, x, y);
    }
    // The arguments are views, used up within the call, so temporaries such as std::to_string's
    // result may be passed.
    std::string Format(std::string_view japanese, std::initializer_list<std::string_view> arguments) {
        return TrFormat(second.t.game, japanese, arguments);
    }

    // The analysis page of this ride where no other ride of its race is kept.
    present::Surface PageAlone() {
        // A new game with nothing in its replays folder is given the ride directly as data, so its
        // page has no other ride to draw beside it.
        test::TestGame alone;
        alone.Start();
        std::string error;
        // The checks here are EXPECT and not ASSERT, because a fatal check returns without a value
        // and this method has to return a surface.
        EXPECT_TRUE(race::PlayReplayFile(alone.game, ride, error)) << error;
        test::Settle(alone.game);
        alone.platform.QueueKeyRelease('A');
        alone.Pump();
        EXPECT_EQ(alone.game.state.ScreenMode, ScreenMode::Analysis);
        return alone.Frame();
    }

    // From the title: the shelf, the ride `row` selected (the newest first).
    void OnShelfAt(std::size_t row) {
        // Works only from the title, so callers must first leave the result or the analysis. Row 0
        // is the second ride and row 1 the first, as the newest is on top.
        ASSERT_EQ(second.s.ScreenMode, ScreenMode::Title);
        second.Key('R');
        ASSERT_EQ(second.s.ScreenMode, ScreenMode::Shelf);
        for (std::size_t k = 0; k < row; ++k) second.Key(platform::kKeyDown);
    }

    // Both games start from the same four numbers, so the two rides are of one race and differ in
    // how they are ridden.
    test::ReplayGame first{{31, 1, 1, 0}, true};
    test::ReplayGame second{{31, 1, 1, 0}};
    std::string folder;
    race::ReplayData best;
    race::ReplayData ride;
    std::uint16_t bestTicks = 0;
    std::string bestFile;
    std::string rideFile;
};

TEST_F(TwoRides, AKeptRideRunAgainMeasuresAsItWasRiddenAndLeavesTheGameAsItWas) {
    // The live figures, the field and the generator's words are all taken before the kept ride is
    // measured, so nothing the measuring does can colour what it is held against.
    const race::RideAnalysis live = race::AnalyseRide(first.t.game);
    const race::Field before = first.f;
    const auto words = first.t.game.random.Words();
    race::RideAnalysis kept;
    std::string problem;
    ASSERT_TRUE(race::MeasureKeptRide(first.t.game, best, kept, problem)) << problem;
    EXPECT_TRUE(before == first.f);
    EXPECT_EQ(first.t.game.random.Words(), words);
    EXPECT_EQ(kept.place, best.place);
    EXPECT_EQ(kept.ticks, bestTicks);
    EXPECT_EQ(kept.staminaOutAt, live.staminaOutAt);
    // The lengths must agree first, since the loop uses one index for both traces.
    ASSERT_EQ(kept.trace.size(), live.trace.size());
    for (std::size_t k = 0; k < kept.trace.size(); ++k) {
        const race::TracePoint& a = kept.trace[k];
        const race::TracePoint& b = live.trace[k];
        // The values are compared exactly, with no tolerance: the same commands in the same race
        // must give the same figures. The first tick that differs ends the test and is named.
        ASSERT_TRUE(a.distance == b.distance && a.stamina == b.stamina && a.lane == b.lane &&
                    a.gap == b.gap && a.whip == b.whip && a.blocked == b.blocked)
            << "tick " << k;
    }
}

TEST_F(TwoRides, TheAnalysisDrawsTheBestKeptRideOfTheRaceInBlueAndComparesWithIt) {
    // The result screen is hashed before the analysis opens, so that the check after Esc can tell
    // whether it comes back pixel for pixel.
    const std::uint64_t result = Hash(second.t.Frame());
    second.Key('A');
    ASSERT_EQ(second.s.ScreenMode, ScreenMode::Analysis);
    const present::Surface page = second.t.Frame();
    EXPECT_TRUE(Shows("赤線：今回　青線：ベスト", 9, present::kLightGrey, 8, 464));
    EXPECT_TRUE(
        Shows(Format("ベスト %d着", {std::to_string(best.place)}) + race::BestTime({best.place, bestTicks}),
              12, kBlue, 120, 30));
    // The line gives the gap between the two places: a best of 1st and a ride of 5th would read as
    // 4 places behind.
    EXPECT_TRUE(Shows(Format("比べた騎乗より%d着下", {std::to_string(ride.place - best.place)}), 14,
                      present::kYellow, 20, 388));
    // Both stamina traces, in the band.
    EXPECT_GT(test::CountColour(page, 72, 52, 624, 172, kBlue), 200);
    // Both counts are lower bounds, as the lines may cover each other in places; a trace that is
    // missing altogether falls short.
    EXPECT_GT(test::CountColour(page, 72, 52, 624, 172, kMine), 300);
    second.Key(platform::kKeyEscape);
    ASSERT_EQ(second.s.ScreenMode, ScreenMode::Result);
    EXPECT_EQ(Hash(second.t.Frame()), result);
}

TEST_F(TwoRides, ARideMarkedOnTheShelfIsTheOneComparedWithUntilCTakesTheMarkOff) {
    second.Key(platform::kKeyEscape);
    OnShelfAt(1);
    second.Key('C');
    // The list starts at y 48 with rows 26 pixels high: 48 + 14 * 26 + 6 = 418, which puts the
    // message at y 439.
    const int bottom = 48 + 14 * 26 + 6;
    // The box includes both its corners: x 4 to 7 is 4 pixels and y 74 to 97 is 24, so a full bar
    // counts 96. Row 1 begins at 48 + 26 = 74.
    EXPECT_TRUE(Shows("このレースの分析で比べます", 12, present::kYellow, 9, bottom + 21));
    // The blue bar at the marked row's left.
    EXPECT_EQ(test::CountColour(second.t.Frame(), 4, 48 + 26, 7, 48 + 26 + 23, kBlue), 4 * 24);
    EXPECT_EQ(race::Keeper(second.t.game).compareWith, bestFile);

    // The newest, this second ride, watched; A in its replay.
    second.Key(platform::kKeyUp);
    // The selection was on row 1, so one step up reaches the newest ride, and Return plays it.
    second.Key(platform::kKeyReturn);
    ASSERT_EQ(second.s.ScreenMode, ScreenMode::Replay);
    second.Key('A');
    ASSERT_EQ(second.s.ScreenMode, ScreenMode::Analysis);
    // The marked ride is also the best one here, so the same line would be drawn either way; the
    // wording of the legend and the label is what shows that the mark was used.
    EXPECT_TRUE(Shows("赤線：今回　青線：選んだ騎乗", 9, present::kLightGrey, 8, 464));
    EXPECT_TRUE(Shows(
        Format("選んだ騎乗 %d着", {std::to_string(best.place)}) + race::BestTime({best.place, bestTicks}), 12,
        kBlue, 120, 30));
    second.Key(platform::kKeyEscape);

    OnShelfAt(1);
    // C on the row already marked takes the mark off: the bar goes and the stored file name
    // becomes empty.
    second.Key('C');
    EXPECT_TRUE(Shows("比べる騎乗の印を外しました", 12, present::kYellow, 9, bottom + 21));
    EXPECT_EQ(test::CountColour(second.t.Frame(), 4, 48 + 26, 7, 48 + 26 + 23, kBlue), 0);
    EXPECT_TRUE(race::Keeper(second.t.game).compareWith.empty());
}

// The marked ride spoilt after it was marked: one line says so, and the page is the one a ride
// with nothing to compare with has.
struct Spoilt {
    const char* name;
    // The ride comes by value, so a case can alter its copy and write it back while the fixture's
    // own stays as it was.
    void (*spoil)(const std::string& path, race::ReplayData ride);
    const char* message;
};

// TwoRides is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SpoiltComparison : public TwoRides, public ::testing::WithParamInterface<Spoilt> {};

TEST_P(SpoiltComparison, OneLineAndTheComparisonOff) {
    const present::Surface alone = PageAlone();
    second.Key(platform::kKeyEscape);
    OnShelfAt(1);
    second.Key('C');
    ASSERT_EQ(race::Keeper(second.t.game).compareWith, bestFile);
    // The mark is a file name, so spoiling the file leaves the mark standing, and the fault is met
    // only when the analysis looks for the ride. The two strings are simply joined, so the folder
    // must end in a separator.
    GetParam().spoil(folder + bestFile, best);
    second.Key(platform::kKeyUp);
    second.Key(platform::kKeyReturn);
    second.Key('A');
    ASSERT_EQ(second.s.ScreenMode, ScreenMode::Analysis);
    const std::string_view message = Tr(second.t.game, GetParam().message);
    const int width = second.t.game.window.GothicFont().Measure(message, present::PointsToPixels(9));
    // The line is set flush right, ending at x 624, so its start depends on the measured width of
    // the text in the current language.
    EXPECT_TRUE(Shows(message, 9, present::kYellow, 624 - width, 8));
    // Blank where the line is, the page is the lone ride's.
    present::Surface page = second.t.Frame();
    // The same box is blacked out on copies of both pages, leaving the message as the one
    // permitted difference; a stray blue line or label anywhere else changes the hash.
    present::Surface expected = alone;
    for (present::Surface* s : {&page, &expected})
        present::FillBox(*s, 624 - width, 0, 639, 26, present::kBlack);
    EXPECT_EQ(Hash(page), Hash(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Files, SpoiltComparison,
    ::testing::Values(
        Spoilt{"NotAReplayAnyMore",
               [](const std::string& path, race::ReplayData) { std::ofstream(path) << "not a ride"; },
               "比較なし：ファイルが壊れています"},
        Spoilt{"NoLongerEndsAsRecorded",
               [](const std::string& path, race::ReplayData ride) {
                   // The old file goes first, because writing a replay does not replace one that
                   // is there.
                   fs::remove(path);
                   // This always gives another place within 1 to 8: 1 becomes 2, and 8 becomes 8 %
                   // 8 + 1 = 1. The file stays well formed, but its race no longer ends as it
                   // says.
                   ride.place = static_cast<std::uint8_t>(ride.place % 8 + 1);
                   const fs::path p(path);
                   EXPECT_EQ(race::WriteReplayFile(p.parent_path().string(), p.filename().string(), ride), 0);
               },
               "比較なし：ファイルが壊れています"},
        Spoilt{"ARaceNotInTheCalendar",
               [](const std::string& path, race::ReplayData ride) {
                   fs::remove(path);
                   // The file can still be read, but its distance fits no race of the game, so the
                   // message differs from that of a damaged file.
                   ride.distance = static_cast<std::uint16_t>(ride.distance + 100);
                   const fs::path p(path);
                   EXPECT_EQ(race::WriteReplayFile(p.parent_path().string(), p.filename().string(), ride), 0);
               },
               "比較なし：このゲームにないレース"}),
    [](const auto& info) { return std::string(info.param.name); });

// `zarvo --replay FILE`: the race to its end, then what A and Esc do, in either language.
TEST(ReplayEndTest, AReplayAskedForEndsOnItsOfferOfTheAnalysis) {
    test::ReplayGame g({5, 2, 3, 4}, true);
    g.RideLive();
    std::string error;
    const auto file =
        race::ReadReplayFile(race::Keeper(g.t.game).folder + race::Keeper(g.t.game).lastSaved, error);
    ASSERT_TRUE(file) << error;

    enum class Way { Analysis, Escape, Click };
    // The cast gives both entries one type, which the braced list needs. A null language stands
    // for none asked for, and the texts are then expected in Japanese.
    for (const char* language : {static_cast<const char*>(nullptr), "en"}) {
        const bool english = language != nullptr;
        for (const Way way : {Way::Analysis, Way::Escape, Way::Click}) {
            test::TestGame t({.language = language});
            int exitCode = 0;
            ASSERT_TRUE(StartUp(t.game, exitCode, &*file));
            test::Settle(t.game);
            ASSERT_EQ(t.game.state.ScreenMode, ScreenMode::Replay);
            // Bounded like the ride above, so a replay that never ends fails at the next check.
            for (int k = 0; k < 4000 && t.game.state.ScreenMode == ScreenMode::Replay; ++k)
                RunOnce(t.game, 500);
            ASSERT_EQ(t.game.state.ScreenMode, ScreenMode::ReplayEnd) << english;
            const present::Rect& box = race::kReplayMarkBox;
            for (const auto& [text, points, colour, y] :
                 {std::tuple{"リプレイ終了", 14.0, present::kWhite, 8},
                  std::tuple{"A：レース分析", 10.5, present::kYellow, 34},
                  std::tuple{"Esc・クリック：タイトルへ", 10.5, present::kLightGrey, 54}}) {
                const std::string_view shown = Tr(t.game, text);
                if (english) {
                    // A translation equal to its Japanese key would mean the line has no English
                    // text.
                    EXPECT_NE(shown, text);
                }
                EXPECT_TRUE(test::ShowsText(t.game.window, t.Frame(), shown, points, colour, box.left + 8,
                                            box.top + y))
                    << english << ": " << shown;
            }
            if (way == Way::Analysis) {
                t.platform.QueueKeyRelease('A');
                t.Pump();
                EXPECT_EQ(t.game.state.ScreenMode, ScreenMode::Analysis);
                // The analysis needs an Esc of its own to leave, so this key is queued for the
                // shared pump below, where all three ways must arrive at the title.
                t.platform.QueueKeyRelease(platform::kKeyEscape);
            } else if (way == Way::Escape) {
                t.platform.QueueKeyRelease(platform::kKeyEscape);
            } else {
                t.platform.QueueClick(320, 240);
            }
            t.Pump();
            EXPECT_EQ(t.game.state.ScreenMode, ScreenMode::Title) << english;
            EXPECT_FALSE(race::Keeper(t.game).offerAtEnd);
        }
    }
}

}  // namespace
}  // namespace zarvo
