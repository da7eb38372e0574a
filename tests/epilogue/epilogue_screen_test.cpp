// The epilogue as the player sees it, driven through the fake platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/race_field.hpp"
#include "core/save_file.hpp"
#include "core/switchboard.hpp"
#include "epilogue/epilogue.hpp"
#include "epilogue/historic_races.hpp"
#include "prep/runner_sprites.hpp"
#include "present/primitives.hpp"
#include "screens/screens.hpp"
#include "support/hold.hpp"
#include "support/test_game.hpp"

namespace zarvo {
namespace {

using present::Rgb;

constexpr Rgb kTurf = 0x2A5A1E;

// A sheet in which each runner's cell shows one marked pixel, at its top-right corner, in a
// colour that names the slot and the pose row.
Rgb Marker(int slot, int row) {
    return present::MakeRgb(100 + slot, 100 + row, 7);
}

void InstallMarkerSheet(GameState& s) {
    s.SheetSurface.Fill(present::kBlack);
    for (int row = 0; row < 14; ++row) {
        present::FillBox(s.SheetSurface, 0, 32 * row, 41, 32 * row + 31, present::kWhite);
        s.SheetSurface.SetPixel(41, 32 * row, present::kBlack);
        for (int slot = 0; slot < 16; ++slot)
            s.SheetSurface.SetPixel(42 * (slot + 1) + 41, 32 * row, Marker(slot, row));
    }
}

class EpilogueTest : public ::testing::Test {
  protected:
    test::TestGame t;
    GameState& s = t.game.state;
    epilogue::EpilogueCounters& e = epilogue::EpilogueCountersOf(t.game);

    void SetUp() override {
        t.Start();
        ASSERT_EQ(s.ScreenMode, ScreenMode::Title);
        // As the game comes here: the career-end screen of a completed world challenge.
        s.SelectedScenario = 5;
        s.CareerOutcome = CareerOutcome::Complete;
        ShowCareerEnd(t.game);
        test::Settle(t.game);
        ASSERT_EQ(s.ScreenMode, ScreenMode::Epilogue);
        s.BackSurface.Fill(kTurf);
    }

    // Runs the loop until the active screen has handled its next tick.
    void NextTick() {
        const std::uint32_t last = s.LastTick;
        for (int i = 0; i < 1000 && s.LastTick == last && !t.unloaded; ++i) t.RunFor(1);
        ASSERT_NE(s.LastTick, last) << "no tick came";
    }
    void RunUntilStep(int step, int stepTicks = 0) {
        for (int i = 0; i < 2000 && !(e.EpilogueStep == step && e.StepTicks == stepTicks); ++i) NextTick();
        ASSERT_EQ(e.EpilogueStep, step);
        ASSERT_EQ(e.StepTicks, stepTicks);
    }

    // Pixels of the caption line that are not black, and their colours.
    std::map<Rgb, int> CaptionColours() {
        std::map<Rgb, int> colours;
        const auto& f = t.Frame();
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (f.Pixel(x, y) != present::kBlack) ++colours[f.Pixel(x, y)];
        return colours;
    }

    void ExpectTitleAfterEsc() {
        const std::size_t effects = t.platform.waves.commands.size();
        t.platform.QueueKeyRelease(platform::kKeyEscape);
        t.Pump();
        EXPECT_EQ(s.ScreenMode, ScreenMode::Title);
        ASSERT_GT(t.platform.waves.commands.size(), effects);
        EXPECT_NE(t.platform.waves.commands[effects].path.find("Data/Snd_99.dat"), std::string::npos);
        EXPECT_EQ(t.game.music.CurrentMusic, "Bgm_00.dat");
        EXPECT_EQ(t.game.window.buttons[0].caption, "ゲームスタート　難易度：低");
        EXPECT_EQ(t.game.window.buttons[0].top, 280);
    }
};

TEST_F(EpilogueTest, TheBuilderStartsItsOwnMusicOnABlackScreen) {
    EXPECT_EQ(s.ScreenMode, ScreenMode::Epilogue);
    EXPECT_EQ(e.EpilogueStep, 0);
    EXPECT_EQ(t.game.music.CurrentMusic, "Bgm_01.dat");
    EXPECT_NE(t.platform.music.openPath.find("Data/Bgm_01.dat"), std::string::npos);
    EXPECT_TRUE(CaptionColours().empty());
    // A menu button click is not for the epilogue before its credits.
    for (const auto& b : t.game.window.buttons) EXPECT_FALSE(b.visible);
}

TEST_F(EpilogueTest, TheWholeScriptRunsItsStepsForTheirTicksThenWaitsOnTheCredits) {
    const std::string saveBefore = t.folder.ReadFile(kSaveFileName);
    std::vector<int> ticksPerStep(34, 0);
    int total = 0;
    while (e.EpilogueStep < 33 && total < 5000) {
        const int step = e.EpilogueStep;
        NextTick();
        ++ticksPerStep[static_cast<std::size_t>(step)];
        ++total;
        EXPECT_EQ(t.game.music.CurrentMusic, "Bgm_01.dat");
    }
    const std::vector<int> captions = {1, 3, 7, 11, 15, 19, 23, 27, 29, 31};
    const std::vector<int> replays = {5, 9, 13, 17, 21, 25};
    for (int step = 0; step < 33; ++step) {
        int expected = 1;
        if (std::count(captions.begin(), captions.end(), step)) expected = 71;
        if (std::count(replays.begin(), replays.end(), step)) expected = 101;
        EXPECT_EQ(ticksPerStep[static_cast<std::size_t>(step)], expected) << "step " << step;
    }
    EXPECT_EQ(total, 10 * 71 + 6 * 101 + 17);

    // The credits stay; only their button leads on.
    for (int i = 0; i < 30; ++i) NextTick();
    EXPECT_EQ(e.EpilogueStep, 33);
    EXPECT_EQ(s.ScreenMode, ScreenMode::Epilogue);
    const auto& b = t.game.window.buttons[0];
    EXPECT_TRUE(b.visible);
    EXPECT_EQ(b.caption, "Return to Title");
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.top, 440);
    EXPECT_EQ(b.width, 620);
    EXPECT_EQ(b.height, 33);
    for (int i = 1; i < 10; ++i) EXPECT_FALSE(t.game.window.buttons[i].visible);
    EXPECT_EQ(t.FramePixel(14, 444), 0xC0C0C0u);

    ButtonClick(t.game, 3);  // nothing but button 0 does anything
    test::Settle(t.game);
    EXPECT_EQ(s.ScreenMode, ScreenMode::Epilogue);
    t.ClickButton(0);
    EXPECT_EQ(s.ScreenMode, ScreenMode::Title);
    EXPECT_EQ(t.game.music.CurrentMusic, "Bgm_00.dat");
    EXPECT_EQ(t.folder.ReadFile(kSaveFileName), saveBefore);
}

// Another window has the focus, or the player has paused, for 30 s in the middle of a replay:
// the epilogue and its music stand still, then go on from the same tick, and the script still
// takes its ticks.
class EpilogueHoldTest : public EpilogueTest, public ::testing::WithParamInterface<test::HoldKind> {};

TEST_P(EpilogueHoldTest, ItAndItsMusicStandStillAndGoOnFromTheSameTick) {
    int total = 0;
    while (!(e.EpilogueStep == 5 && e.StepTicks == 40) && total < 5000) {
        NextTick();
        ++total;
    }
    ASSERT_TRUE(t.platform.music.playing);
    const std::uint32_t lastTick = s.LastTick;
    const std::uint32_t clock = t.game.Now();
    const present::Surface before = t.Frame();
    const int waitsBefore = t.platform.waits;
    test::BeginHold(t, GetParam());
    t.RunFor(30000);
    EXPECT_EQ(s.LastTick, lastTick);
    EXPECT_EQ(t.game.Now(), clock);
    EXPECT_EQ(e.EpilogueStep, 5);
    EXPECT_EQ(e.StepTicks, 40);
    EXPECT_FALSE(t.platform.music.playing);
    EXPECT_LE(t.platform.waits - waitsBefore, 80) << "the held loop does not sleep";
    EXPECT_EQ(t.game.window.topMark.visible, GetParam() == test::HoldKind::Paused);
    EXPECT_EQ(test::ChangedBesidesTheMark(t.game.window, before, t.Frame()), 0)
        << "the screen moved on while held";

    test::EndHold(t, GetParam());
    EXPECT_TRUE(t.platform.music.playing);
    EXPECT_FALSE(t.game.window.topMark.visible);
    EXPECT_EQ(test::ChangedBesidesTheMark(t.game.window, before, t.Frame()), 0) << "the mark left a trace";
    while (e.EpilogueStep < 33 && total < 5000) {
        NextTick();
        ++total;
    }
    EXPECT_EQ(total, 10 * 71 + 6 * 101 + 17);
}

INSTANTIATE_TEST_SUITE_P(Holds, EpilogueHoldTest,
                         ::testing::Values(test::HoldKind::FocusLost, test::HoldKind::Paused));

// The historic runners are the epilogue's own: the sheet shows the episode's horses whatever
// the last race left in its field, and that field comes out of the epilogue as it went in.
TEST_F(EpilogueTest, TheHistoricRunnersAreItsOwnAndTheRacesFieldIsLeftAsItWas) {
    race::Field& field = race::FieldOf(t.game);
    field.LastRunner = 13;
    for (auto& runner : field.Runners) {
        runner.Coat = 5;
        runner.BodyColour = 3;
        runner.HoodColour = 2;
    }
    field.DistanceRun[4] = 1234;
    const race::Field before = field;

    RunUntilStep(3);
    const epilogue::Episode& episode = epilogue::HistoricEpisode(0);
    race::PerRunner<data::HorseRecord> runners{};
    for (int r = 0; r < episode.RunnerCount; ++r) data::ParseHorseRecord(runners[r], episode.Records[r]);
    const std::vector<Rgb> shown = s.SheetSurface.Pixels();
    prep::ComposeRunnerSprites(t.game, runners, episode.RunnerCount - 1);
    EXPECT_TRUE(s.SheetSurface.Pixels() == shown) << "the sheet holds the first episode's runners";

    RunUntilStep(25);  // past the last episode's set-up
    EXPECT_TRUE(field == before);
}

TEST_F(EpilogueTest, ACaptionFadesInAndOutInGreyAndIsWipedWithoutATrace) {
    const std::string_view caption = "いくつもの人知を超えた名勝負";
    const int width = present::MeasureCaption(t.game.window, caption);
    const int left = static_cast<int>(std::nearbyint((640 - width) / 2.0));
    // Where the glyphs of the caption land, printed by themselves.
    present::Surface glyphs(640, 480);
    t.game.window.GothicFont().Draw(glyphs, caption, 32, present::kWhite, left, 223);
    auto expectCaptionIn = [&](int grey, int t0) {
        const Rgb colour = present::MakeRgb(grey, grey, grey);
        const auto& f = t.Frame();
        int inked = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const bool glyph = glyphs.Pixel(x, y) == present::kWhite;
                inked += glyph;
                ASSERT_EQ(f.Pixel(x, y), glyph ? colour : present::kBlack)
                    << "t=" << t0 << " at " << x << "," << y;
            }
        }
        EXPECT_GT(inked, 100);
    };

    RunUntilStep(1, 0);
    for (int tick = 0; tick <= 9; ++tick) {
        NextTick();
        expectCaptionIn(25 * (tick + 1), tick);
    }
    RunUntilStep(1, 50);
    expectCaptionIn(250, 49);
    for (int tick = 50; tick <= 59; ++tick) {
        NextTick();
        expectCaptionIn(25 * (60 - tick), tick);
    }
    NextTick();  // t = 60
    EXPECT_TRUE(CaptionColours().empty());
    RunUntilStep(2, 0);
    EXPECT_TRUE(CaptionColours().empty());
}

TEST_F(EpilogueTest, ReplayRunnersGallopFromTheLeftAndStopAtTheirEnds) {
    struct Expect {
        int slot;
        int x;
        int row;
    };
    const int tops[] = {240, 230, 260, 255, 220, 248};
    auto expectRunners = [&](const std::vector<Expect>& expected, int tick) {
        const auto& f = t.Frame();
        int markers = 0;
        for (int y = 180; y < 300; ++y)
            for (int x = 0; x < 640; ++x) markers += (f.Pixel(x, y) & 0xFF) == 7;
        EXPECT_EQ(markers, static_cast<int>(expected.size())) << "t=" << tick;
        for (const Expect& e : expected) {
            EXPECT_EQ(f.Pixel(e.x + 41, tops[e.slot]), Marker(e.slot, e.row))
                << "t=" << tick << " slot " << e.slot;
        }
    };
    // Episode 1, drawn in the order "040100050302": the k-th runner gallops in frame (t + k) mod 4.
    RunUntilStep(4, 0);
    InstallMarkerSheet(s);
    RunUntilStep(5, 2);  // tick 1 drawn: the curtain still covers every runner's top row
    expectRunners({}, 1);
    RunUntilStep(5, 21);  // tick 20: the curtain is open; 40 % of the way
    expectRunners({{4, -24, 6}, {1, 16, 5}, {0, 72, 2}, {5, 28, 13}, {3, 79, 6}, {2, 35, 5}}, 20);
    RunUntilStep(5, 51);  // tick 50: at the ends
    const std::vector<Expect> atEnd = {{4, 240, 2}, {1, 280, 3}, {0, 299, 6},
                                       {5, 160, 7}, {3, 260, 2}, {2, 270, 3}};
    expectRunners(atEnd, 50);
    // Frozen on the finish until the curtain.
    const present::Surface frozen = t.Frame();
    RunUntilStep(5, 80);
    EXPECT_EQ(t.Frame().Pixels(), frozen.Pixels());
}

TEST_F(EpilogueTest, TheShoulderWhipGallopsWithTheUrgingArmsOnItsFirstTwoFrames) {
    // Episode 5: slot 4 rides the shoulder whip, fourth (k = 3) in the drawing order "0200010403".
    RunUntilStep(20, 0);
    InstallMarkerSheet(s);
    struct Frame {
        int tick;
        int x;
        int row;
    };
    // x = -42 + 202 t / 50; frame (t + 3) mod 4.
    const Frame frames[] = {{20, 39, 11}, {21, 43, 6}, {22, 47, 7}, {23, 51, 10}};
    for (const Frame& f : frames) {
        RunUntilStep(21, f.tick + 1);
        EXPECT_EQ(t.FramePixel(f.x + 41, 255), Marker(4, f.row)) << "t=" << f.tick;
    }
    // Slots 2 and 3 end side by side at 190, one above the other.
    RunUntilStep(21, 51);
    EXPECT_EQ(t.FramePixel(190 + 41, 220), Marker(2, 2));  // first drawn: frame 50 mod 4
    EXPECT_EQ(t.FramePixel(190 + 41, 265), Marker(3, 2));  // fifth drawn: frame 54 mod 4
}

TEST_F(EpilogueTest, TheCurtainOpensFromTheMiddleAndClosesAgain) {
    RunUntilStep(5, 0);
    auto rowColour = [&](int y) { return t.game.window.image.Pixel(600, y); };
    NextTick();  // t = 0: the screen stays black
    for (int y = 180; y < 300; ++y) ASSERT_EQ(rowColour(y), present::kBlack) << y;
    for (int tick = 1; tick <= 50; ++tick) {
        NextTick();
        for (int y = 170; y < 310; ++y) {
            bool black = y < 180 || y > 299;
            if (tick < 20 && (y <= 240 - 3 * tick || y >= 242 + 3 * tick)) black = true;
            ASSERT_EQ(rowColour(y), black ? present::kBlack : kTurf) << "t=" << tick << " y=" << y;
        }
    }
    RunUntilStep(5, 80);
    for (int tick = 80; tick <= 99; ++tick) {
        NextTick();
        for (int y = 180; y < 300; ++y) {
            const bool black = y >= 477 - 3 * tick && y <= 3 * tick + 2;
            ASSERT_EQ(rowColour(y), black ? present::kBlack : kTurf) << "t=" << tick << " y=" << y;
        }
    }
    NextTick();  // t = 100
    EXPECT_EQ(e.EpilogueStep, 6);
}

TEST_F(EpilogueTest, EscLeavesForTheTitleFromACaption) {
    RunUntilStep(1, 5);
    ExpectTitleAfterEsc();
}

TEST_F(EpilogueTest, EscLeavesForTheTitleFromASetUpStep) {
    RunUntilStep(2, 0);
    ExpectTitleAfterEsc();
}

TEST_F(EpilogueTest, EscLeavesForTheTitleFromAReplay) {
    RunUntilStep(5, 30);
    ExpectTitleAfterEsc();
    // The title's own tick runs from now on, not the replay.
    const present::Surface before = t.Frame();
    NextTick();
    EXPECT_EQ(s.ScreenMode, ScreenMode::Title);
}

TEST_F(EpilogueTest, EscOnTheCreditsLeavesForTheTitle) {
    RunUntilStep(33, 0);
    ExpectTitleAfterEsc();
}

TEST_F(EpilogueTest, EscWhileTheCreditsPaintKeepsTheTitleButtons) {
    RunUntilStep(32, 0);
    // The Esc arrives while the credits page lets the window paint.
    t.platform.Advance(100);
    t.platform.QueueKeyRelease(platform::kKeyEscape);
    EpilogueTick(t.game);
    test::Settle(t.game);
    EXPECT_EQ(s.ScreenMode, ScreenMode::Title);
    const auto& b = t.game.window.buttons[0];
    EXPECT_EQ(b.caption, "ゲームスタート　難易度：低");
    EXPECT_EQ(b.top, 280);
    EXPECT_EQ(t.game.window.buttons[4].caption, "終了");
}

TEST_F(EpilogueTest, TheCreditsPageShowsItsHeadingAndRolesInWhite) {
    RunUntilStep(33, 0);
    // Every heading and name is a white text with a black rim.
    const present::Surface& f = t.Frame();
    auto whiteIn = [&](int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += f.Pixel(x, y) == present::kWhite;
        return n;
    };
    EXPECT_GT(whiteIn(11, 11, 330, 45), 50);    // "You are super zarvo!"
    EXPECT_GT(whiteIn(51, 201, 200, 222), 30);  // "背景画像協力"
    EXPECT_GT(whiteIn(51, 256, 200, 277), 30);  // "楽曲提供"
    EXPECT_GT(whiteIn(51, 306, 200, 327), 30);  // "プログラム"
    EXPECT_GT(whiteIn(51, 331, 200, 352), 30);  // "グラフィック"
    EXPECT_GT(whiteIn(261, 201, 630, 222), 30);
    EXPECT_GT(whiteIn(261, 241, 630, 262), 30);
    EXPECT_GT(whiteIn(261, 266, 630, 287), 30);
    EXPECT_GT(whiteIn(261, 321, 630, 342), 30);
}

TEST(EpilogueFromCareerEndTest, CompletingTheWorldChallengeGoesStraightToTheEpilogue) {
    test::TestGame t;
    t.Start();
    GameState& s = t.game.state;
    s.SelectedScenario = 5;
    s.SelectedHorse = 0;
    s.CareerOutcome = CareerOutcome::Complete;
    ShowCareerEnd(t.game);
    test::Settle(t.game);
    EXPECT_EQ(s.ScenarioProgress[5], 1);
    EXPECT_EQ(s.ScreenMode, ScreenMode::Epilogue);
    EXPECT_EQ(epilogue::EpilogueCountersOf(t.game).EpilogueStep, 0);
    EXPECT_EQ(t.game.music.CurrentMusic, "Bgm_01.dat");
    for (const auto& b : t.game.window.buttons) EXPECT_FALSE(b.visible);
}

}  // namespace
}  // namespace zarvo
