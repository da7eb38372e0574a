// Replays on the result screen: every frame as the live race showed it, the result screen and
// the career left exactly as they were, the keys, the music and the files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/shutdown.hpp"
#include "core/event_loop.hpp"
#include "core/race_field.hpp"
#include "core/save_file.hpp"
#include "core/switchboard.hpp"
#include "present/primitives.hpp"
#include "race/race_replay.hpp"
#include "replay_game.hpp"
#include "rider/scripted_rider.hpp"
#include "robust/stderr_lines.hpp"
#include "screens/screens.hpp"
#include "support/hold.hpp"
#include "support/screen_text.hpp"
#include "support/test_game.hpp"

namespace zarvo {
namespace {

using test::Career;
using test::Hash;
using test::ReplayGame;

// Rides a seeded career's first race through the live mouse, keeps a hash of the frame after each
// tick, and holds the replay against that list. The live list starts in the gate and ends on the
// result screen, so a replay started there with R must match it entry for entry, while one played
// from a file ends on the title and has one entry fewer. The loops read the keeper's next to tell
// one replay step from another, since a step can take several passes of the event loop. The random
// words, read before and after, show whether a replay disturbed the career.
class ReplayFramesTest : public ::testing::TestWithParam<Career> {};

TEST_P(ReplayFramesTest, EveryFrameIsTheLiveRacesAndTheResultScreenComesBack) {
    ReplayGame g(GetParam());
    const std::vector<std::uint64_t> live = g.RideLive();
    ASSERT_GT(live.size(), 50u);
    const auto words = g.t.game.random.Words();
    const GameState& s = g.s;
    const race::Field& f = g.f;
    const int place = f.Place[f.PlayerSlot];
    const race::Field before = f;

    g.Key('R');
    ASSERT_EQ(s.ScreenMode, ScreenMode::Replay);
    const std::vector<std::uint64_t> replayed = g.Watch();
    EXPECT_EQ(s.ScreenMode, ScreenMode::Result);
    ASSERT_EQ(replayed.size(), live.size());
    for (std::size_t k = 0; k < live.size(); ++k) ASSERT_EQ(replayed[k], live[k]) << "frame " << k;
    EXPECT_EQ(g.t.game.random.Words(), words);
    EXPECT_EQ(f.Place[f.PlayerSlot], place);
    // The replay ran a race of its own: nothing of the game's needed putting back.
    EXPECT_TRUE(f == before);

    // And a second time, from the result screen it came back to.
    g.Key('R');
    EXPECT_EQ(g.Watch(), live);
}

// The values are seed, difficulty, scenario and horse, and the three careers differ in all four.
INSTANTIATE_TEST_SUITE_P(Careers, ReplayFramesTest,
                         ::testing::Values(Career{7, 1, 0, 0}, Career{11, 2, 2, 3}, Career{3, 0, 4, 1}));

TEST(ReplayTest, TheReplayStartsAtOnceInTheGateAndSpaceRunsItFourTimesAsFast) {
    ReplayGame g({});
    const std::vector<std::uint64_t> live = g.RideLive();
    g.Key('R');
    // No "Ready!" pause: the gate is on the screen before any time has passed.
    EXPECT_EQ(test::HashOutsideMark(g.t.Frame()), live.front());
    const auto ticksIn = [&](std::uint32_t ms) {
        const std::size_t before = race::Keeper(g.t.game).next;
        g.t.RunFor(ms);
        return race::Keeper(g.t.game).next - before;
    };
    EXPECT_EQ(ticksIn(1000), 10u);
    g.Key(' ');
    EXPECT_EQ(ticksIn(1000), 40u);
    g.Key(' ');
    EXPECT_EQ(ticksIn(1000), 10u);
}

TEST(ReplayTest, AMarkOutsideTheRaceViewSaysItIsAReplayAtWhichSpeedAndItsKeys) {
    ReplayGame g({});
    g.RideLive();
    g.Key('R');
    present::Window& w = g.t.game.window;
    const present::Rect& box = race::kReplayMarkBox;
    const auto shows = [&](std::string_view text, double points, present::Rgb colour, int dy) {
        // Outlined text is printed one pixel in from where it is asked for.
        return test::ShowsText(w, g.t.Frame(), text, points, colour, box.left + 7, box.top + dy + 1);
    };
    EXPECT_TRUE(shows("リプレイ 1×", 14, present::kWhite, 4));
    EXPECT_TRUE(shows("Space：速さ　Esc：戻る", 10.5, present::kLightGrey, 28));
    g.t.RunFor(500);
    EXPECT_TRUE(shows("リプレイ 1×", 14, present::kWhite, 4));
    g.Key(' ');
    EXPECT_TRUE(shows("リプレイ 4×", 14, present::kWhite, 4));
    EXPECT_FALSE(shows("リプレイ 1×", 14, present::kWhite, 4));
    g.Key(' ');
    EXPECT_TRUE(shows("リプレイ 1×", 14, present::kWhite, 4));
}

TEST(ReplayTest, TheMusicStaysSuspendedWhileTheReplayPlaysAndResumesAfter) {
    ReplayGame g({});
    g.RideLive();
    // Without music playing here, the checks for silence after R would prove nothing.
    ASSERT_TRUE(g.t.game.music.MusicPlaying);
    g.Key('R');
    EXPECT_FALSE(g.t.game.music.MusicPlaying);
    EXPECT_FALSE(g.t.platform.music.playing);
    // About 30 steps at the normal pace, so the next check falls inside the replay and would catch
    // a step that started the music again.
    g.t.RunFor(3000);
    EXPECT_FALSE(g.t.platform.music.playing);
    g.Key(' ');
    g.Watch();
    EXPECT_TRUE(g.t.game.music.MusicPlaying);
    EXPECT_TRUE(g.t.platform.music.playing);
}

enum class Leave { Escape, Click };

class LeaveReplayTest : public ::testing::TestWithParam<Leave> {};

// Half a replay, then the next race: its field must be the one the career would have drawn
// without the replay.
TEST_P(LeaveReplayTest, EndingHalfWayLeavesTheResultScreenAndTheCareerUntouched) {
    const Career career{21, 2, 1, 2};
    ReplayGame plain(career);
    plain.RideLive();
    ReplayGame watched(career);
    const std::vector<std::uint64_t> live = watched.RideLive();

    watched.Key('R');
    watched.t.RunFor(3000);
    ASSERT_EQ(watched.s.ScreenMode, ScreenMode::Replay);
    if (GetParam() == Leave::Escape) {
        watched.Key(platform::kKeyEscape);
    } else {
        watched.t.platform.QueueClick(320, 200);
        watched.t.Pump();
    }
    ASSERT_EQ(watched.s.ScreenMode, ScreenMode::Result);
    EXPECT_EQ(Hash(watched.t.Frame()), live.back());
    EXPECT_FALSE(watched.t.platform.cursorHidden);

    for (ReplayGame* g : {&plain, &watched}) {
        const int button = g->t.game.window.buttons[0].visible ? 0 : 1;
        ButtonClick(g->t.game, button);
        test::Settle(g->t.game);
    }
    EXPECT_EQ(watched.s.ScreenMode, plain.s.ScreenMode);
    EXPECT_EQ(Hash(watched.t.Frame()), Hash(plain.t.Frame()));
    EXPECT_EQ(watched.t.game.random.Words(), plain.t.game.random.Words());
    EXPECT_EQ(watched.f.StepCarry, plain.f.StepCarry);
}

INSTANTIATE_TEST_SUITE_P(EscOrClick, LeaveReplayTest, ::testing::Values(Leave::Escape, Leave::Click));

TEST(ReplayTest, EscOnTheResultScreenStillGoesToTheTitle) {
    ReplayGame g({});
    g.RideLive();
    // During a replay Esc comes back to the result screen; with none running the same key has to
    // leave for the title.
    g.Key(platform::kKeyEscape);
    EXPECT_EQ(g.s.ScreenMode, ScreenMode::Title);
}

TEST(ReplayTest, TheHintChangesOnlyTheBandBetweenTheTableAndTheButton) {
    ReplayGame g({});
    g.RideLive();
    GameState& s = g.s;
    race::Field& f = g.f;
    const auto words = g.t.game.random.Words();
    // The same result screen drawn again, with the hint and without it.
    const auto redraw = [&](bool hint) {
        s.RaceIndex = 0;
        s.LostARace = false;
        g.t.game.random.SetWords(words);
        race::Keeper(g.t.game).available = hint;
        ShowResult(g.t.game);
        test::Settle(g.t.game);
        return g.t.Frame();
    };
    const present::Surface with = redraw(true);
    const present::Surface without = redraw(false);
    const int tableBottom = 80 + 20 * f.LastRunner;
    int changed = 0;
    for (int y = 0; y < present::kWindowHeight; ++y) {
        for (int x = 0; x < present::kWindowWidth; ++x) {
            if (with.Pixel(x, y) == without.Pixel(x, y)) continue;
            ++changed;
            ASSERT_GT(y, tableBottom) << x << "," << y;
            ASSERT_LT(y, 440) << x << "," << y;
            EXPECT_TRUE(with.Pixel(x, y) == present::kLightGrey || with.Pixel(x, y) == present::kBlack);
        }
    }
    EXPECT_GT(changed, 200);  // a line of text, not a stray pixel
}

TEST(ReplayTest, EveryRaceIsSavedAndTheFileReplaysTheSameFramesThenTheTitle) {
    ReplayGame g({5, 2, 3, 4});
    race::Keeper(g.t.game).folder = g.t.folder.Path() + "replays/";
    const std::vector<std::uint64_t> live = g.RideLive();
    ASSERT_FALSE(race::Keeper(g.t.game).lastSaved.empty());
    std::string error;
    const auto file =
        race::ReadReplayFile(race::Keeper(g.t.game).folder + race::Keeper(g.t.game).lastSaved, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->place, g.f.Place[g.f.PlayerSlot]);

    // A game that has never seen this career: the field comes from the file alone.
    test::TestGame other;
    other.Start();
    other.game.random.Seed(999);
    const race::GeneratorWords words = other.game.random.Words();
    race::FieldOf(other.game).StepCarry.fill(0.5);
    ASSERT_TRUE(race::PlayReplayFile(other.game, *file, error)) << error;
    test::Settle(other.game);
    std::vector<std::uint64_t> frames{test::HashOutsideMark(other.Frame())};
    while (other.game.state.ScreenMode == ScreenMode::Replay && frames.size() < 3000) {
        const std::size_t step = race::Keeper(other.game).next;
        while (other.game.state.ScreenMode == ScreenMode::Replay && race::Keeper(other.game).next == step) {
            RunOnce(other.game, 500);
        }
        if (other.game.state.ScreenMode == ScreenMode::Replay) {
            frames.push_back(test::HashOutsideMark(other.Frame()));
            // The file's race is drawn and run from generators of its own.
            ASSERT_EQ(other.game.random.Words(), words) << "frame " << frames.size();
        }
    }
    EXPECT_EQ(other.game.state.ScreenMode, ScreenMode::Title);
    // Every race frame; the live run ends on its result screen, the file's on the title.
    ASSERT_EQ(frames.size() + 1, live.size());
    for (std::size_t k = 0; k < frames.size(); ++k) ASSERT_EQ(frames[k], live[k]) << "frame " << k;
}

// Thirty seconds in another window, or paused, half-way through: the replay stands still and
// goes on from the same tick.
class ReplayHoldTest : public ::testing::TestWithParam<test::HoldKind> {};

TEST_P(ReplayHoldTest, ThirtySecondsHeldChangeNoFrame) {
    ReplayGame g({13, 1, 1, 2});
    g.RideLive();
    g.Key('R');
    const std::vector<std::uint64_t> plain = g.Watch();
    ASSERT_GT(plain.size(), 100u);

    g.Key('R');
    const auto runLoopFor = [&](std::uint32_t ms) {
        const std::uint32_t until = g.t.platform.now + ms;
        while (static_cast<std::int32_t>(until - g.t.platform.now) > 0) RunOnce(g.t.game, 500);
    };
    std::vector<std::uint64_t> frames{test::HashOutsideMark(g.t.Frame())};
    while (g.s.ScreenMode == ScreenMode::Replay && frames.size() < 3000) {
        const std::size_t step = race::Keeper(g.t.game).next;
        while (g.s.ScreenMode == ScreenMode::Replay && race::Keeper(g.t.game).next == step)
            RunOnce(g.t.game, 500);
        frames.push_back(g.s.ScreenMode == ScreenMode::Replay ? test::HashOutsideMark(g.t.Frame())
                                                              : Hash(g.t.Frame()));
        if (frames.size() != 60) continue;
        // Between two steps, as a real focus change or key comes.
        runLoopFor(40);
        test::BeginHold(g.t, GetParam());
        runLoopFor(10);
        const std::size_t held = race::Keeper(g.t.game).next;
        const std::uint32_t clock = g.t.game.Now();
        const std::uint64_t frame = Hash(g.t.Frame());
        const int waitsBefore = g.t.platform.waits;
        runLoopFor(30000);
        EXPECT_EQ(g.s.ScreenMode, ScreenMode::Replay);
        EXPECT_EQ(race::Keeper(g.t.game).next, held) << "the replay stepped without the focus";
        EXPECT_EQ(g.t.game.Now(), clock);
        EXPECT_EQ(Hash(g.t.Frame()), frame);
        EXPECT_EQ(g.t.game.window.topMark.visible, GetParam() == test::HoldKind::Paused);
        EXPECT_FALSE(g.t.platform.music.playing);
        EXPECT_LE(g.t.platform.waits - waitsBefore, 80) << "the held loop does not sleep";
        test::EndHold(g.t, GetParam());
    }
    EXPECT_EQ(frames, plain);
}

INSTANTIATE_TEST_SUITE_P(Holds, ReplayHoldTest,
                         ::testing::Values(test::HoldKind::FocusLost, test::HoldKind::Paused));

// The file comes first even on a first run; the first-run window waits for the title.
TEST(ReplayTest, AFileAskedForOnAFirstRunPlaysBeforeTheFirstRunWindow) {
    ReplayGame g({5, 2, 3, 4});
    race::Keeper(g.t.game).folder = g.t.folder.Path() + "replays/";
    const std::vector<std::uint64_t> live = g.RideLive();
    std::string error;
    const auto file =
        race::ReadReplayFile(race::Keeper(g.t.game).folder + race::Keeper(g.t.game).lastSaved, error);
    ASSERT_TRUE(file) << error;

    test::TestGame first({.firstRun = true});
    // OK on the first-run window, long after the replay has ended (a click would end it).
    first.platform.QueueClick(125 + 8 + 100, 140 + 160 + 10, platform::kLeftButton, 3000000);
    int exitCode = 0;
    ASSERT_TRUE(StartUp(first.game, exitCode, &*file));
    test::Settle(first.game);
    const GameState& s = first.game.state;
    ASSERT_EQ(s.ScreenMode, ScreenMode::Replay);
    std::vector<std::uint64_t> frames{test::HashOutsideMark(first.Frame())};
    bool introDuringReplay = false;
    while (s.ScreenMode == ScreenMode::Replay && frames.size() < 3000) {
        introDuringReplay =
            introDuringReplay || first.game.window.intro.visible || first.folder.Exists(kSaveFileName);
        const std::size_t step = race::Keeper(first.game).next;
        while (s.ScreenMode == ScreenMode::Replay && race::Keeper(first.game).next == step)
            RunOnce(first.game, 500);
        if (s.ScreenMode == ScreenMode::Replay) frames.push_back(test::HashOutsideMark(first.Frame()));
    }
    EXPECT_FALSE(introDuringReplay);
    // The replay asked for ends on its offer of the analysis; Esc goes on to the title.
    ASSERT_EQ(s.ScreenMode, ScreenMode::ReplayEnd);
    EXPECT_FALSE(first.game.window.intro.visible);
    first.platform.QueueKeyRelease(platform::kKeyEscape);
    first.Pump();
    test::Settle(first.game);
    ASSERT_EQ(frames.size() + 1, live.size());
    for (std::size_t k = 0; k < frames.size(); ++k) ASSERT_EQ(frames[k], live[k]) << "frame " << k;
    // The title's first run: its window was answered, then the save file written.
    EXPECT_EQ(s.ScreenMode, ScreenMode::Title);
    EXPECT_FALSE(first.game.window.intro.visible);
    EXPECT_EQ(first.folder.ReadFile(kSaveFileName), " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n");
}

// A file that no longer ends as it was recorded (a crafted place, another finishing order, a
// race that ends on another tick) plays to its end and then says so, once.
struct Spoil {
    const char* name;
    std::function<void(race::ReplayData&)> spoil;
    const char* said;  // empty: ends as recorded, quietly
};

void PrintTo(const Spoil& s, std::ostream* os) {
    *os << s.name;
}

class DesynchronisedReplayTest : public ::testing::TestWithParam<Spoil> {};

TEST_P(DesynchronisedReplayTest, IsToldOnceAtItsEnd) {
    static const race::ReplayData recorded = [] {
        ReplayGame g({5, 2, 3, 4});
        g.RideLive();
        return race::Keeper(g.t.game).data;
    }();
    race::ReplayData file = recorded;
    GetParam().spoil(file);
    test::TestGame t;
    t.Start();
    test::StderrLines err;
    std::string error;
    race::Keeper(t.game).source = "crafted.zrp";
    ASSERT_TRUE(race::PlayReplayFile(t.game, file, error)) << error;
    test::Settle(t.game);
    for (int k = 0; k < 20000 && t.game.state.ScreenMode == ScreenMode::Replay; ++k) RunOnce(t.game, 500);
    EXPECT_EQ(t.game.state.ScreenMode, ScreenMode::Title);
    const auto lines = err.Take();
    if (std::string(GetParam().said).empty()) {
        EXPECT_TRUE(lines.empty()) << err.Text();
        EXPECT_FALSE(race::Keeper(t.game).desynchronised);
        return;
    }
    ASSERT_EQ(lines.size(), 1u) << err.Text();
    EXPECT_EQ(lines[0].rfind("zarvo: the replay crafted.zrp no longer ends as it was recorded: ", 0), 0u)
        << lines[0];
    EXPECT_NE(lines[0].find(GetParam().said), std::string::npos) << lines[0];
    EXPECT_TRUE(race::Keeper(t.game).desynchronised);
}

INSTANTIATE_TEST_SUITE_P(
    Spoils, DesynchronisedReplayTest,
    ::testing::Values(
        Spoil{"AsRecorded", [](race::ReplayData&) {}, ""},
        Spoil{"AsRecordedByVersionOne",
              [](race::ReplayData& r) {
                  r.version = 1;
                  r.runners = 0;
                  r.finishOrder = {};
              },
              ""},
        Spoil{"ACraftedPlace", [](race::ReplayData& r) { r.place = r.place == 16 ? 1 : 16; }, "then,"},
        Spoil{"ACraftedPlaceInVersionOne",
              [](race::ReplayData& r) {
                  r.version = 1;
                  r.runners = 0;
                  r.finishOrder = {};
                  r.place = r.place == 16 ? 1 : 16;
              },
              "then,"},
        Spoil{"AnotherOrder", [](race::ReplayData& r) { std::swap(r.finishOrder[3], r.finishOrder[4]); },
              "finishing order"},
        Spoil{"TheLastTickGone", [](race::ReplayData& r) { r.commands.pop_back(); }, "ticks"},
        Spoil{"ATickMore", [](race::ReplayData& r) { r.commands.push_back(0); }, "ticks"}),
    [](const testing::TestParamInfo<Spoil>& info) { return std::string(info.param.name); });

TEST(ReplayTest, AFileFromAnotherCalendarIsRefused) {
    test::TestGame t;
    t.Start();
    race::ReplayData r;
    // Only the distance is filled in, and the error must mention the calendar; the rest of its
    // wording is left open.
    r.distance = 1234;
    std::string error;
    EXPECT_FALSE(race::PlayReplayFile(t.game, r, error));
    EXPECT_NE(error.find("calendar"), std::string::npos);
    EXPECT_EQ(t.game.state.ScreenMode, ScreenMode::Title);
}

TEST(ReplayTest, KeysDoNothingBeforeARaceHasBeenRecorded) {
    test::TestGame t;
    t.Start();
    // The mode is set by hand, so the result screen's keys are live while the keeper has no race
    // to replay or analyse.
    t.game.state.ScreenMode = ScreenMode::Result;
    for (const int key : {'R', 'A'}) {
        t.platform.QueueKeyRelease(key);
        t.Pump();
        EXPECT_EQ(t.game.state.ScreenMode, ScreenMode::Result);
    }
}

}  // namespace
}  // namespace zarvo
