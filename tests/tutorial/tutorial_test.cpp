// The tutorial as the player sees it, driven through the fake platform.
#include "tutorial/tutorial.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/race_field.hpp"
#include "core/switchboard.hpp"
#include "data/horse_record.hpp"
#include "data/rosters.hpp"
#include "present/font.hpp"
#include "present/primitives.hpp"
#include "screens/screens.hpp"
#include "support/hold.hpp"
#include "support/test_game.hpp"
#include "text/utf8.hpp"

namespace zarvo {
namespace {

using present::Rgb;

using present::kBlue;
using present::kCyan;
using present::kRed;
using present::kWhite;
using present::kYellow;
constexpr Rgb kMouseCorner = 0xFF00FF;
constexpr Rgb kMouseFace = 0xE0E0E0;

// The tick on which step k of the script shows its page: 1, then every 41 ticks.
constexpr int ShowTick(int k) {
    return 1 + 41 * k;
}

// Turf whose every column has its own colour, so the scroll can be read off the view.
Rgb TurfColumn(int x) {
    return present::MakeRgb(x & 255, x >> 8, 50);
}
// The demo horse's cell marks its pose row with one pixel at its top-right corner.
Rgb RowMarker(int row) {
    return present::MakeRgb(200, 10 * row, 7);
}

// A two-button mouse: black outline and button seams, light face, a marked top-left corner;
// the mask is opaque everywhere.
present::Surface MousePicture() {
    present::Surface m(150, 101, present::kBlack);
    present::FillBox(m, 0, 0, 74, 100, present::kBlack);
    present::FillBox(m, 1, 1, 73, 99, kMouseFace);
    present::DrawLine(m, 37, 0, 37, 40, present::kBlack);
    present::DrawLine(m, 0, 40, 74, 40, present::kBlack);
    m.SetPixel(0, 0, kMouseCorner);
    return m;
}

class TutorialTest : public ::testing::Test {
  protected:
    test::TestGame t;
    GameState& s = t.game.state;
    race::Field& f = race::FieldOf(t.game);
    tutorial::TutorialCounters& counters = tutorial::TutorialCountersOf(t.game);
    int ticks = 0;

    void SetUp() override {
        t.Start();
        ASSERT_EQ(s.ScreenMode, ScreenMode::Title);
        t.game.window.picMOUSE.picture = MousePicture();
        t.ClickButton(3);
        ASSERT_EQ(s.ScreenMode, ScreenMode::Tutorial);
    }

    void InstallFixtureSurfaces() {
        for (int x = 0; x < s.BackSurface.Width(); ++x)
            present::FillBox(s.BackSurface, x, 0, x, s.BackSurface.Height() - 1, TurfColumn(x));
        present::FillBox(s.SheetSurface, 0, 0, 83, 14 * 32 - 1, present::kBlack);
        for (int row = 0; row < 14; ++row) {
            present::FillBox(s.SheetSurface, 0, 32 * row, 41, 32 * row + 31, present::kWhite);
            s.SheetSurface.SetPixel(41, 32 * row, present::kBlack);
            s.SheetSurface.SetPixel(42 + 41, 32 * row, RowMarker(row));
        }
    }

    void NextTick() {
        const std::uint32_t last = s.LastTick;
        for (int i = 0; i < 1000 && s.LastTick == last && !t.unloaded; ++i) t.RunFor(1);
        ASSERT_NE(s.LastTick, last) << "no tick came";
        ++ticks;
    }
    void RunToTick(int n) {
        while (ticks < n && s.ScreenMode == ScreenMode::Tutorial) NextTick();
        ASSERT_EQ(ticks, n);
    }

    // Where the mouse drawing is: its marked corner in the view.
    std::pair<int, int> MousePlace() {
        const auto& f = t.Frame();
        for (int y = 123; y < 323; ++y)
            for (int x = 80; x < 560; ++x)
                if (f.Pixel(x, y) == kMouseCorner) return {x, y};
        return {-1, -1};
    }
    int RedIn(int x1, int y1, int x2, int y2) {
        const auto& f = t.Frame();
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += f.Pixel(x, y) == kRed;
        return n;
    }
};

TEST_F(TutorialTest, TheFirstPageComesAtOnceEachNextOne41TicksLaterAnd575TicksInAll) {
    std::vector<int> changes;
    int page = counters.TutorialPage;
    while (s.ScreenMode == ScreenMode::Tutorial && ticks < 700) {
        NextTick();
        if (s.ScreenMode == ScreenMode::Tutorial && counters.TutorialPage != page) {
            changes.push_back(ticks);
            page = counters.TutorialPage;
        }
    }
    std::vector<int> expected;
    for (int k = 0; k < 14; ++k) expected.push_back(ShowTick(k));
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(ticks, 575);
    EXPECT_EQ(s.ScreenMode, ScreenMode::Title);
    EXPECT_FALSE(t.game.window.mapBox.visible);
    EXPECT_FALSE(t.game.window.picMAP.persistent);
    EXPECT_FALSE(t.game.window.picMOUSE.persistent);
    EXPECT_FALSE(t.game.window.study.visible);
    // The title's music was playing all along and goes on.
    EXPECT_EQ(t.platform.music.playsFromStart, 1);
    EXPECT_EQ(t.game.music.CurrentMusic, "Bgm_00.dat");
}

// Another window has the focus, or the player has paused, for 30 s: the tutorial and its music
// stand still, then go on from the same tick, and it still ends 575 ticks after it began.
class TutorialHoldTest : public TutorialTest, public ::testing::WithParamInterface<test::HoldKind> {};

TEST_P(TutorialHoldTest, ItAndItsMusicStandStill) {
    RunToTick(100);
    ASSERT_TRUE(t.platform.music.playing);
    const std::uint32_t lastTick = s.LastTick;
    const int page = counters.TutorialPage;
    const present::Surface before = t.Frame();
    test::BeginHold(t, GetParam());
    t.RunFor(30000);
    EXPECT_EQ(s.LastTick, lastTick);
    EXPECT_EQ(counters.TutorialPage, page);
    EXPECT_FALSE(t.platform.music.playing);
    EXPECT_EQ(t.game.window.topMark.visible, GetParam() == test::HoldKind::Paused);
    // Clear of the tutorial's title on the left.
    if (GetParam() == test::HoldKind::Paused) {
        EXPECT_GT(t.game.window.topMark.left,
                  t.game.window.GothicFont().Measure("チュートリアル", present::PointsToPixels(24)));
    }
    EXPECT_EQ(test::ChangedBesidesTheMark(t.game.window, before, t.Frame()), 0)
        << "the screen moved on while held";

    test::EndHold(t, GetParam());
    EXPECT_TRUE(t.platform.music.playing);
    EXPECT_EQ(t.platform.music.playsFromStart, 1) << "the music started again from its beginning";
    EXPECT_FALSE(t.game.window.topMark.visible);
    while (s.ScreenMode == ScreenMode::Tutorial && ticks < 700) NextTick();
    EXPECT_EQ(ticks, 575);
}

INSTANTIATE_TEST_SUITE_P(Holds, TutorialHoldTest,
                         ::testing::Values(test::HoldKind::FocusLost, test::HoldKind::Paused));

TEST_F(TutorialTest, EveryPageIsPrintedInItsPlacesAndColours) {
    struct Line {
        std::string text;
        Rgb colour;
        int x;
        int y;
    };
    const Rgb R = kRed, W = kWhite, Y = kYellow, C = kCyan;
    const std::vector<std::vector<Line>> pages = {
        {{"チュートリアルへようこそ！", W, 20, 40},
         {"ここでは画面の見方と騎乗技術を学んで頂きます。", W, 20, 60},
         {"まずは画面の見方からです。", W, 20, 80}},
        {{"画面の見方その１", R, 20, 40},
         {"馬の誘導方向", Y, 200, 40},
         {"↑で内に、↓で外に誘導しています。", W, 20, 60},
         {"→ならばまっすぐに走らせています。", W, 20, 80}},
        {{"画面の見方その２", R, 20, 40},
         {"馬の進路状態", Y, 200, 40},
         {"青ければ進路をふさぐ馬はいません。", W, 20, 60},
         {"赤ならばどこかしらに進路をふさぐ馬がいます。", W, 20, 80}},
        {{"画面の見方その３", R, 20, 40},
         {"馬のスタミナ", Y, 200, 40},
         {"赤が残りのスタミナです。", W, 20, 60},
         {"青は消費してしまったスタミナです。", W, 20, 80}},
        {{"画面の見方その４", R, 20, 40},
         {"馬の走行位置", Y, 200, 40},
         {"現在騎乗馬の走っている場所を赤点で示します。", W, 20, 60},
         {"特にコーナーの部分を走っているかどうか気を付けましょう。", W, 20, 80}},
        {{"続いて騎乗技術について見ていきましょう。", W, 20, 40}},
        {{"騎乗技術その１", R, 20, 40},
         {"馬なりで走らせる", Y, 180, 40},
         {"操作方法：マウスを一切動かしません。", C, 20, 60},
         {"馬に負担がかからないため、スタミナが全く減りません。", W, 20, 80}},
        {{"騎乗技術その２", R, 20, 40},
         {"馬を軽く追う", Y, 180, 40},
         {"操作方法：マウスを少し前後に動かします。", C, 20, 60},
         {"馬が少し加速します、スタミナが少しだけ減ります。", W, 20, 80}},
        {{"騎乗技術その３", R, 20, 40},
         {"馬を強く追う", Y, 180, 40},
         {"操作方法：マウスを大きく前後に動かします。", C, 20, 60},
         {"馬が加速します、スタミナがかなり減ります。", W, 20, 80}},
        {{"騎乗技術その４", R, 20, 40},
         {"仕掛ける（肩にムチを入れる）", Y, 180, 40},
         {"操作方法：左クリックします。", C, 20, 60},
         {"馬が気合を入れて走ります、その後スタミナが減りつづけます。", W, 20, 80}},
        {{"騎乗技術その５", R, 20, 40},
         {"仕掛ける（ムチを入れる）", Y, 180, 40},
         {"操作方法：右クリックします。", C, 20, 60},
         {"馬が全力で走ります、その後スタミナが大きく減りつづけます。", W, 20, 80}},
        {{"騎乗技術その６", R, 20, 40},
         {"内に誘導する", Y, 180, 40},
         {"操作方法：マウスを左にずらします。", C, 20, 60},
         {"馬を内に誘導します、コーナーでの負担が減ります。", W, 20, 80}},
        {{"騎乗技術その７", R, 20, 40},
         {"外に誘導する", Y, 180, 40},
         {"操作方法：マウスを右にずらします。", C, 20, 60},
         {"馬を外に誘導します、コーナーでの負担が増えます。", W, 20, 80}},
        {{"騎乗に必要な知識はこれだけです。", W, 20, 40}, {"それでは健闘を祈ります！", W, 20, 60}},
    };
    present::Font& font = t.game.window.GothicFont();
    for (std::size_t k = 0; k < pages.size(); ++k) {
        RunToTick(ShowTick(static_cast<int>(k)));
        // The message area holds exactly this page, each character 20 px after the one before.
        present::Surface expected(640, 480, present::kBlack);
        for (const Line& line : pages[k]) {
            int i = 0;
            text::ForEachCharacter(line.text, [&](char32_t, std::string_view one) {
                font.Draw(expected, one, 16, line.colour, line.x + 20 * i++, line.y);
            });
        }
        const auto& f = t.Frame();
        int mismatches = 0;
        for (int y = 40; y <= 100; ++y)
            for (int x = 20; x <= 619; ++x) mismatches += f.Pixel(x, y) != expected.Pixel(x, y);
        EXPECT_EQ(mismatches, 0) << "page of step index " << k;
    }
}

TEST_F(TutorialTest, TheHighlightShowsWithPageOneBlinksOnEveryTickAndGoesWithPageFive) {
    const auto& oval = t.game.window.study;
    RunToTick(ShowTick(1) - 1);
    EXPECT_FALSE(oval.visible);
    struct Place {
        int left, top, width, height;
    };
    const Place places[] = {{77, 339, 45, 43}, {165, 338, 44, 44}, {77, 371, 225, 39}, {265, 317, 377, 145}};
    int lastLeft = -1, lastTop = -1;
    present::ShapeFill lastFill{};
    std::vector<int> redCounts[2];
    for (int n = ShowTick(1); n < ShowTick(5); ++n) {
        RunToTick(n);
        ASSERT_TRUE(oval.visible) << n;
        const Place& p = places[(n - ShowTick(1)) / 41];
        EXPECT_EQ(oval.left, p.left) << n;
        EXPECT_EQ(oval.top, p.top) << n;
        EXPECT_EQ(oval.width, p.width) << n;
        EXPECT_EQ(oval.height, p.height) << n;
        EXPECT_EQ(oval.colour, kRed);
        if (n > ShowTick(1)) {
            EXPECT_TRUE(oval.fill != lastFill || oval.left != lastLeft || oval.top != lastTop)
                << "no change at " << n;
        }
        lastFill = oval.fill;
        lastLeft = oval.left;
        lastTop = oval.top;
        if (n < ShowTick(2)) {
            // Over the direction box the hatching adds red that the bare outline lacks.
            redCounts[oval.fill == present::ShapeFill::DiagonalCross].push_back(
                RedIn(p.left, p.top, p.left + p.width - 1, p.top + p.height - 1));
        }
    }
    ASSERT_FALSE(redCounts[0].empty());
    ASSERT_FALSE(redCounts[1].empty());
    EXPECT_GT(*std::min_element(redCounts[1].begin(), redCounts[1].end()),
              *std::max_element(redCounts[0].begin(), redCounts[0].end()));
    RunToTick(ShowTick(5));
    EXPECT_FALSE(oval.visible);
    // Nothing of it is left on screen: outside the map box the frame is the window's own image.
    const auto& f = t.Frame();
    const auto& image = t.game.window.image;
    for (int y = 317; y < 317 + 145; ++y) {
        for (int x = 265; x < 640; ++x) {
            if (x >= 300 && x < 620 && y >= 352 && y < 432) continue;
            ASSERT_EQ(f.Pixel(x, y), image.Pixel(x, y)) << x << "," << y;
        }
    }
}

TEST_F(TutorialTest, StaminaHoldsThenFallsWithEachTechniqueAndStaysEmpty) {
    struct Check {
        int tick;
        double stamina;
        int spurtPhase;
    };
    // Pages: technique 2 at tick 288, 3 at 329, 4 (shoulder whip) at 370, 5 (whip) at 411.
    const Check checks[] = {
        {287, 100, 0},   {288, 99.75, 0},  {328, 89.75, 0}, {329, 89.25, 0}, {369, 69.25, 0},
        {370, 116.5, 1}, {371, 113.75, 1}, {410, 6.5, 1},   {411, 51.5, 2},  {420, 6.5, 2},
        {421, 1.5, 2},   {422, 0, 2},      {452, 0, 2},     {574, 0, 2},
    };
    for (const Check& c : checks) {
        RunToTick(c.tick);
        EXPECT_DOUBLE_EQ(f.Stamina[0], c.stamina) << "tick " << c.tick;
        EXPECT_EQ(f.SpurtPhase[0], c.spurtPhase) << "tick " << c.tick;
    }
    // The bar of the last tick: an empty horse with both whips taken.
    const auto& f = t.Frame();
    EXPECT_EQ(f.Pixel(90, 390), kRed);
    EXPECT_EQ(f.Pixel(91, 390), kBlue);
    EXPECT_EQ(f.Pixel(289, 390), kBlue);
}

TEST_F(TutorialTest, TheStaminaBarShowsRedLeftAndBlueSpent) {
    // Tick 300 draws the stamina it starts with: 100 - 12 x 0.25 = 97.
    RunToTick(300);
    const auto& f = t.Frame();
    EXPECT_EQ(f.Pixel(90, 384), kRed);
    EXPECT_EQ(f.Pixel(187, 397), kRed);
    EXPECT_EQ(f.Pixel(188, 390), kBlue);
    EXPECT_EQ(f.Pixel(189, 390), kBlue);
    EXPECT_EQ(f.Pixel(190, 390), present::kBlack);
    EXPECT_EQ(f.Pixel(289, 390), present::kBlack);
    // The front lamp is blue: nothing is ever in the way.
    EXPECT_EQ(f.Pixel(187, 360), kBlue);
    EXPECT_EQ(f.Pixel(187 + 8, 360), kBlue);
}

TEST_F(TutorialTest, TheHorseIsSteeredInsideAndBackOutWhileTheMouseMovesSideways) {
    struct Check {
        int tick;
        int lane;
        int mouseX;
    };
    // Technique 6 (inside) is shown at tick 452, 7 (outside) at 493, the farewell at 534.
    const Check checks[] = {
        {451, 80, 440}, {452, 79, 400}, {453, 78, 400}, {492, 39, 400}, {493, 40, 480},
        {494, 41, 480}, {533, 80, 480}, {534, 80, 440}, {535, 80, 440}, {574, 80, 440},
    };
    for (const Check& c : checks) {
        RunToTick(c.tick);
        EXPECT_EQ(f.Lane[0], c.lane) << "tick " << c.tick;
        EXPECT_EQ(MousePlace().first, c.mouseX) << "tick " << c.tick;
    }
}

TEST_F(TutorialTest, TheMouseIsPushedAndClickedAsEachTechniqueIsShown) {
    // Tick n draws gallop frame g = (n - 1) mod 4.
    struct Check {
        int tick;
        int y;
        bool leftRed;
        bool rightRed;
    };
    const Check checks[] = {
        {287, 170, false, false},  // at ease
        {289, 165, false, false}, {290, 170, false, false},
        {292, 170, false, false},  // light urging, g 0, 1, 3
        {329, 150, false, false}, {330, 165, false, false},
        {331, 170, false, false},                            // strong urging, g 0, 1, 2
        {373, 170, true, false},  {374, 170, false, false},  // shoulder whip, g 0, 1
        {413, 170, false, true},  {414, 170, false, false},  // whip, g 0, 1
        {453, 170, false, false},
    };
    for (const Check& c : checks) {
        RunToTick(c.tick);
        const auto [x, y] = MousePlace();
        EXPECT_EQ(y, c.y) << "tick " << c.tick;
        EXPECT_EQ(t.FramePixel(x + 20, y + 20), c.leftRed ? kRed : kMouseFace) << "tick " << c.tick;
        EXPECT_EQ(t.FramePixel(x + 55, y + 20), c.rightRed ? kRed : kMouseFace) << "tick " << c.tick;
        // The fill stays inside the button it was poured into.
        EXPECT_EQ(t.FramePixel(x + 20, y + 60), kMouseFace) << "tick " << c.tick;
    }
}

TEST(TutorialMouseArtTest, TheBuiltInMouseLightsTheClickedButtonRed) {
    test::TestGame t;
    t.Start();
    t.ClickButton(3);
    GameState& s = t.game.state;
    int ticks = 0;
    auto runTo = [&](int n) {
        while (ticks < n) {
            const std::uint32_t last = s.LastTick;
            while (s.LastTick == last) t.RunFor(1);
            ++ticks;
        }
    };
    // The mouse stands at (440, 170) while the horse runs straight.
    runTo(373);  // shoulder whip, first frame of the gallop
    EXPECT_EQ(t.FramePixel(440 + 20, 170 + 20), kRed);
    EXPECT_NE(t.FramePixel(440 + 55, 170 + 20), kRed);
    runTo(374);
    EXPECT_NE(t.FramePixel(440 + 20, 170 + 20), kRed);
    runTo(413);  // whip
    EXPECT_NE(t.FramePixel(440 + 20, 170 + 20), kRed);
    EXPECT_EQ(t.FramePixel(440 + 55, 170 + 20), kRed);
}

TEST_F(TutorialTest, TheTurfScrollsSixPixelsAFrameUnderTheDemoHorseInItsPoses) {
    InstallFixtureSurfaces();
    struct Check {
        int tick;
        int row;
    };
    // Tick n shows frame (n - 1) mod 8, gallop frame (n - 1) mod 4.
    const Check checks[] = {
        {1, 0},   {2, 1},   {3, 2},    {8, 3},     // at ease
        {289, 4}, {290, 5}, {291, 2},  {292, 3},   // light urging
        {329, 6}, {330, 7}, {331, 2},  {332, 3},   // strong urging, finish-view arms
        {373, 8}, {374, 9}, {375, 10}, {376, 11},  // shoulder whip
        {413, 6}, {414, 7}, {415, 12}, {416, 13},  // whip
        {453, 0}, {454, 1},                        // steered inside
    };
    for (const Check& c : checks) {
        RunToTick(c.tick - 1);
        const int lane = f.Lane[0];  // the horse is drawn before this tick's steering moves it
        RunToTick(c.tick);
        const int frame = (c.tick - 1) % 8;
        const auto& f = t.Frame();
        EXPECT_EQ(f.Pixel(80, 130), TurfColumn(6 * frame)) << "tick " << c.tick;
        EXPECT_EQ(f.Pixel(80 + 287, 130), TurfColumn(6 * frame + 287)) << "tick " << c.tick;
        EXPECT_EQ(f.Pixel(80 + 288, 130), TurfColumn(6 * frame)) << "tick " << c.tick;
        EXPECT_EQ(f.Pixel(80 + 479, 130), TurfColumn(6 * frame + 191)) << "tick " << c.tick;
        EXPECT_EQ(f.Pixel(80 + 219 + 41, 123 + lane), RowMarker(c.row)) << "tick " << c.tick;
    }
}

TEST_F(TutorialTest, TheDemoHorseIsARideableHorseOfTheFirstFiveScenarios) {
    // Back on the title, and in again with the draws fixed: background, scenario, horse.
    t.platform.QueueKeyRelease(platform::kKeyEscape);
    t.Pump();
    ASSERT_EQ(s.ScreenMode, ScreenMode::Title);
    t.game.random.Script({0.5, 0.9999, 0.45});
    t.ClickButton(3);
    ASSERT_EQ(s.ScreenMode, ScreenMode::Tutorial);
    data::HorseRecord expected;
    data::ParseHorseRecord(expected, data::RideableHorses()[4][2]);
    EXPECT_EQ(f.Runners[0], expected);
    EXPECT_EQ(t.game.random.ScriptLeft(), 0u);
    EXPECT_EQ(f.Lane[0], 80);
    EXPECT_EQ(f.RaceDistance, 2800);
    EXPECT_EQ(f.CourseSection, 7);
    EXPECT_TRUE(t.game.window.mapBox.visible);
    EXPECT_EQ(t.game.window.mapBox.left, 300);
    EXPECT_EQ(t.game.window.mapBox.top, 352);
}

TEST_F(TutorialTest, TheCourseMapFollowsTheDemoHorseOver2800Metres) {
    // 5 m a tick; the dot runs the first straight from x = 180 + round((r - 200) / 5), then the
    // right bend at x = 300 from 800 m, 10 + round((1200 - r) / 6.7) from the top.
    auto mapPixel = [&](int x, int y) { return t.game.window.picMAP.Image().Pixel(x, y); };
    auto topText = [&]() {
        std::vector<Rgb> rows;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 100; ++x) rows.push_back(mapPixel(x, y));
        return rows;
    };
    RunToTick(1);
    EXPECT_EQ(f.DistanceRun[0], 5);
    EXPECT_EQ(mapPixel(141, 70), kRed);
    const auto firstText = topText();
    RunToTick(100);
    EXPECT_EQ(mapPixel(240, 70), kRed);
    EXPECT_NE(mapPixel(141, 70), kRed);
    EXPECT_NE(topText(), firstText);
    RunToTick(200);
    EXPECT_EQ(mapPixel(300, 40), kRed);
    RunToTick(559);
    const auto lastMetres = topText();
    RunToTick(560);
    EXPECT_EQ(f.DistanceRun[0], 2800);
    EXPECT_NE(topText(), lastMetres);  // "Finish!"
    EXPECT_TRUE(t.game.window.mapBox.visible);
}

class TutorialEscTest : public TutorialTest, public ::testing::WithParamInterface<int> {};

TEST_P(TutorialEscTest, EscReturnsToTheTitleFromAnyStep) {
    RunToTick(GetParam());
    const std::size_t effects = t.platform.waves.commands.size();
    t.platform.QueueKeyRelease(platform::kKeyEscape);
    t.Pump();
    EXPECT_EQ(s.ScreenMode, ScreenMode::Title);
    ASSERT_GT(t.platform.waves.commands.size(), effects);
    EXPECT_NE(t.platform.waves.commands[effects].path.find("Data/Snd_99.dat"), std::string::npos);
    EXPECT_FALSE(t.game.window.study.visible);
    EXPECT_FALSE(t.game.window.mapBox.visible);
    EXPECT_FALSE(t.game.window.picMOUSE.persistent);
    EXPECT_EQ(t.game.window.buttons[3].caption, "チュートリアル（操作説明）");
    // The title's tick runs now, not the tutorial's.
    const std::uint8_t page = counters.TutorialPage;
    NextTick();
    EXPECT_EQ(counters.TutorialPage, page);
    EXPECT_EQ(s.ScreenMode, ScreenMode::Title);
}

// Before the first tick, on the welcome, under the blinking highlight, during a whip, at the end.
INSTANTIATE_TEST_SUITE_P(Steps, TutorialEscTest, ::testing::Values(0, 1, 100, 415, 574));

// Left during the whip, the tutorial starts again from its welcome, the mouse at ease.
TEST_F(TutorialTest, ASecondVisitStartsFromTheWelcomeWithTheDemoAtRest) {
    RunToTick(415);
    t.platform.QueueKeyRelease(platform::kKeyEscape);
    t.Pump();
    ASSERT_EQ(s.ScreenMode, ScreenMode::Title);
    t.ClickButton(3);
    ASSERT_EQ(s.ScreenMode, ScreenMode::Tutorial);
    ticks = 0;
    RunToTick(1);
    EXPECT_EQ(counters.TutorialPage, 1);
    const auto [x, y] = MousePlace();
    EXPECT_EQ(y, 170);
    EXPECT_EQ(t.FramePixel(x + 20, y + 20), kMouseFace);
    EXPECT_EQ(t.FramePixel(x + 55, y + 20), kMouseFace);
    RunToTick(ShowTick(1) - 1);
    EXPECT_EQ(counters.TutorialPage, 1);
    RunToTick(ShowTick(1));
    EXPECT_EQ(counters.TutorialPage, 2);
}

TEST_F(TutorialTest, MenuButtonsAndMouseClicksDoNothing) {
    RunToTick(10);
    t.platform.QueueMouseRelease(platform::kLeftButton);
    t.platform.QueueMouseRelease(platform::kRightButton);
    t.Pump();
    ButtonClick(t.game, 0);
    test::Settle(t.game);
    EXPECT_EQ(s.ScreenMode, ScreenMode::Tutorial);
    EXPECT_EQ(f.RideInput, race::Ride::OwnPace);
}

}  // namespace
}  // namespace zarvo
