/*
 * Drives the game to the race card and checks its rows, texts, button, galloping sprites and
 * handling of input. OnRaceCard starts a game, goes to the card and gives access to the state, the
 * field and the animation counters; tests then read texts and pixels off the frame. Row i of the
 * table covers y from 60 + 20 * i to 79 + 20 * i, with its texts 2 below the top. ShowRaceCard
 * assembles a new field, so a scripted runner count must be in place before it, and Settle follows
 * before the result is examined.
 */
#include "race/race_card.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/race_field.hpp"
#include "data/calendar.hpp"
#include "data/horse_record.hpp"
#include "prep/runner_identity.hpp"
#include "prep/runner_sprites.hpp"
#include "present/primitives.hpp"
#include "screens/screens.hpp"
#include "support/screen_text.hpp"
#include "support/test_game.hpp"

namespace zarvo {
namespace {

using present::kWhite;

// A career in `scenario` on the card of race `raceIndex`, over a plain black background. A
// `countDraw` in [0, 1) fixes the runner count of an ordinary race (0 gives 12, 0.99 gives 16).
struct OnRaceCard {
    // A countDraw below 0 means that no draw is scripted. Race 0 is then reached by clicks alone;
    // otherwise RaceIndex is set by hand and the card opened directly, with the count scripted
    // just before because it is the first draw of the assembly.
    explicit OnRaceCard(int scenario = 0, int raceIndex = 0, double countDraw = -1) {
        t.Start();
        t.ClickButton(0);
        t.ClickButton(scenario);
        t.ClickButton(9);
        t.ClickButton(1);
        if (raceIndex == 0 && countDraw < 0) {
            t.ClickButton(9);
        } else {
            // As the result screen's "Next Race" does.
            t.game.state.RaceIndex = static_cast<std::uint8_t>(raceIndex);
            if (countDraw >= 0) t.game.random.Script({countDraw});
            ShowRaceCard(t.game);
            test::Settle(t.game);
        }
    }
    GameState& g() { return t.game.state; }
    race::Field& f() { return race::FieldOf(t.game); }
    race::RaceCardCounters& card() { return race::RaceCardCountersOf(t.game); }
    bool Spaced(std::string_view text, present::Rgb colour, int x, int y) {
        return test::ShowsSpacedText(t.game.window, t.Frame(), text, colour, x, y);
    }
    // Popularity rank counted from 1, or 0 if the slot is not in the field's order.
    int Rank(int slot) {
        for (int k = 0; k <= f().LastRunner; ++k) {
            if (f().PopularityOrder[static_cast<std::size_t>(k)] == slot) return k + 1;
        }
        return 0;
    }
    // Runs until the card's animation has made exactly one more step.
    void NextStep() {
        const int before = race::RaceCardCountersOf(t.game).CardStep;
        // Short slices keep the run from passing two steps at once, and the limit of 20 ends the
        // wait if the animation stands still; the caller then finds CardStep unchanged.
        for (int i = 0; i < 20 && race::RaceCardCountersOf(t.game).CardStep == before; ++i) t.RunFor(10);
    }
    test::TestGame t{{.withGameData = false}};
};

TEST(RaceCard, SixteenRunnersOnRowsOfTheirBracketColours) {
    OnRaceCard c(0, 1, 0.99);
    const GameState& g = c.g();
    const race::Field& f = c.f();
    ASSERT_EQ(g.ScreenMode, ScreenMode::RaceCard);
    ASSERT_EQ(f.LastRunner, 15);
    for (int i = 0; i <= 15; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const int b = prep::BracketOf(i, 15);
        const present::Rgb ink = prep::BracketTextColour(b);
        const int y = 62 + 20 * i;
        // Sampled on the row's second and last lines, since the first, 60 + 20 * i, can carry the
        // player's blinking frame.
        EXPECT_EQ(c.t.FramePixel(60, 61 + 20 * i), prep::BracketColour(b)) << i;
        EXPECT_EQ(c.t.FramePixel(500, 79 + 20 * i), prep::BracketColour(b)) << i;
        EXPECT_TRUE(c.Spaced(test::FullWidth(b + 1), ink, 50, y)) << i;
        EXPECT_TRUE(c.Spaced(f.Runners[slot].Name, ink, 110, y)) << i;
        EXPECT_TRUE(c.Spaced(data::StyleName(f.Runners[slot].RunningStyle), ink, 310, y)) << i;
        // The player's slot has an entry in RunnerJockey too, but the row must show ＹＯＵ instead of
        // that rider's name.
        const std::string rider =
            i == f.PlayerSlot
                ? "ＹＯＵ"
                : std::string(data::Jockeys()[static_cast<std::size_t>(f.RunnerJockey[slot])].Name);
        EXPECT_TRUE(c.Spaced(rider, ink, 350, y)) << i;
        EXPECT_TRUE(c.Spaced("番人気", ink, 450, y)) << i;
        for (int x : {68, 108, 308, 348, 408})
            EXPECT_EQ(c.t.FramePixel(x, 70 + 20 * i), present::kBlack) << x;
    }
    // The table ends with the sixteenth row.
    EXPECT_EQ(c.t.FramePixel(300, 380), present::kBlack);
    EXPECT_EQ(c.t.FramePixel(300, 379), prep::BracketColour(7));
}

TEST(RaceCard, WhiteAndYellowRowsAreWrittenInBlackTheOthersInWhite) {
    OnRaceCard c(0, 1, 0.99);
    for (int i = 0; i <= 15; ++i) {
        const int b = prep::BracketOf(i, 15);
        const bool dark = b == 0 || b == 4;
        const present::Rgb ink = dark ? present::kBlack : present::kWhite;
        const present::Rgb other = dark ? present::kWhite : present::kBlack;
        const int y = 62 + 20 * i;
        EXPECT_GT(test::CountColour(c.t.Frame(), 450, y, 507, y + 15, ink), 20) << i;
        EXPECT_TRUE(c.Spaced("番人気", ink, 450, y));
        // The same text in the other ink must not be found, so the match above cannot come from a
        // comparison that ignores colour.
        EXPECT_FALSE(c.Spaced("番人気", other, 450, y));
    }
}

TEST(RaceCard, GatesAndRanksFromTenStartFurtherLeft) {
    OnRaceCard c(0, 1, 0.99);
    const race::Field& f = c.f();
    for (int i = 0; i <= 15; ++i) {
        const int b = prep::BracketOf(i, 15);
        const present::Rgb ink = prep::BracketTextColour(b);
        const int y = 62 + 20 * i;
        const int gate = i + 1;
        // Two full-width digits need more room: gate 9 starts at x 80, gate 10 at 70. Rank 9
        // starts at 430 and rank 10 at 410, which keeps the last digit next to 番人気 at 450.
        EXPECT_TRUE(c.Spaced(test::FullWidth(gate), ink, gate >= 10 ? 70 : 80, y)) << gate;
        // Between the separator and a single digit there is only the row.
        EXPECT_EQ(test::CountColour(c.t.Frame(), 69, y, 79, y + 15, ink) > 0, gate >= 10) << gate;
        const int rank = c.Rank(i);
        EXPECT_TRUE(c.Spaced(test::FullWidth(rank), ink, rank >= 10 ? 410 : 430, y)) << "rank " << rank;
        EXPECT_EQ(test::CountColour(c.t.Frame(), 409, y, 429, y + 15, ink) > 0, rank >= 10)
            << "rank " << rank;
    }
    // The favourite's row reads １番人気.
    const int favourite = f.PopularityOrder[0];
    EXPECT_TRUE(c.Spaced("１番人気", prep::BracketTextColour(prep::BracketOf(favourite, 15)), 430,
                         62 + 20 * favourite));
}

TEST(RaceCard, TitleAndClearCondition) {
    OnRaceCard c(0, 0);
    EXPECT_EQ(c.f().RaceDistance, 1200);
    EXPECT_TRUE(test::ShowsText(c.t.game.window, c.t.Frame(), "高松宮記念(1200m)", 20, kWhite, 1, 1));
    EXPECT_TRUE(
        test::ShowsText(c.t.game.window, c.t.Frame(), "クリア条件：二着以内でクリア", 14, kWhite, 41, 31));
    const auto& start = c.t.game.window.buttons[0];
    EXPECT_TRUE(start.visible);
    EXPECT_EQ(start.caption, "Race Start");
    EXPECT_EQ(start.left, 10);
    EXPECT_EQ(start.top, 440);
    EXPECT_EQ(start.width, 620);
    EXPECT_EQ(start.height, 33);
    for (int i = 1; i < 10; ++i) EXPECT_FALSE(c.t.game.window.buttons[static_cast<std::size_t>(i)].visible);
}

TEST(RaceCard, TheFinalRaceHasEightRunnersAndNoCondition) {
    OnRaceCard c(0, 6);
    const race::Field& f = c.f();
    ASSERT_EQ(f.LastRunner, 7);
    EXPECT_TRUE(test::ShowsText(c.t.game.window, c.t.Frame(),
                                std::string(data::Calendar()[0][6].Name) + "(1600m)", 20, kWhite, 1, 1));
    EXPECT_EQ(test::CountOther(c.t.Frame(), 0, 31, 639, 57, present::kBlack), 0);
    for (int i = 0; i <= 7; ++i) EXPECT_EQ(c.t.FramePixel(60, 61 + 20 * i), prep::BracketColour(i)) << i;
    EXPECT_EQ(c.t.FramePixel(300, 221), present::kBlack);
    EXPECT_EQ(c.t.game.window.picTEMP.Image().Width(), 84);
    EXPECT_EQ(c.t.game.window.picTEMP.Image().Height(), 160);
}

class SavedStrip : public ::testing::TestWithParam<int> {};

TEST_P(SavedStrip, CoversTheRunnersOfEveryFieldSize) {
    const int last = GetParam();
    // Aims at the middle of the fifth of [0, 1) that gives this size: 11 needs 0.1 and 15 needs
    // 0.9, for 12 and 16 runners.
    OnRaceCard c(0, 1, (last - 11 + 0.5) / 5.0);
    ASSERT_EQ(c.f().LastRunner, last);
    const present::Surface& strip = c.t.game.window.picTEMP.Image();
    EXPECT_EQ(strip.Width(), 84);
    // The last runner's sprite ends exactly at the strip's bottom.
    const int lastTop = 20 * last - 12 * (last % 2);
    // An odd last slot has its sprite 12 higher than its row. Slot 15 starts at 300 - 12 = 288 and
    // ends at 320, the height of sixteen rows; slot 14 starts at 280 and ends at 312.
    EXPECT_EQ(strip.Height(), lastTop + 32);
}

INSTANTIATE_TEST_SUITE_P(FieldSizes, SavedStrip, ::testing::Values(11, 12, 13, 14, 15));

TEST(RaceCard, ThePlayersRowBlinksWhiteOnOddSteps) {
    OnRaceCard c;
    const int p = c.f().PlayerSlot;
    EXPECT_EQ(c.card().CardStep, 0);
    for (int tick = 0; tick < 6; ++tick) {
        c.NextStep();
        ASSERT_EQ(c.card().CardStep, (tick + 1) % 4);
        // tick is the count before the step, not CardStep after it: tick 1 leaves CardStep at 2
        // and shows the white frame, and tick 3 wraps it to 0, also with a white frame.
        const present::Rgb frame = tick % 2 == 1 ? present::kWhite : present::kBlack;
        EXPECT_EQ(c.t.FramePixel(300, 60 + 20 * p), frame) << tick;
        EXPECT_EQ(c.t.FramePixel(300, 80 + 20 * p), frame) << tick;
        EXPECT_EQ(c.t.FramePixel(48, 70 + 20 * p), frame) << tick;
        EXPECT_EQ(c.t.FramePixel(508, 70 + 20 * p), frame) << tick;
    }
}

TEST(RaceCard, TheGallopRestoresTheStripEveryStep) {
    OnRaceCard c(0, 1, 0.99);
    // Copies the area of the sprites, 84 wide and 320 high, which is the saved strip's size for
    // sixteen runners. A copy is needed because later steps repaint the frame.
    auto strip = [&] {
        const present::Surface& frame = c.t.Frame();
        std::vector<present::Rgb> pixels;
        for (int y = 60; y < 380; ++y) {
            for (int x = 510; x < 594; ++x) pixels.push_back(frame.Pixel(x, y));
        }
        return pixels;
    };
    c.NextStep();
    const auto first = strip();
    c.NextStep();
    const auto second = strip();
    // Two steps were taken above, so three more make the fifth, one full cycle of four after the
    // first.
    for (int i = 0; i < 3; ++i) c.NextStep();
    EXPECT_NE(first, second);
    // Four steps later the same frames show, with nothing left over from the steps between.
    EXPECT_EQ(strip(), first);
    // Gate 1's cap in frame 0, in the left column level with its row.
    EXPECT_EQ(c.t.FramePixel(510 + 23, 60 + 3), prep::BracketColour(0));
}

TEST(RaceCard, MusicPlaysOnUntilRaceStart) {
    OnRaceCard c;
    c.t.RunFor(500);
    EXPECT_TRUE(c.t.platform.music.playing);
    c.t.ClickButton(0);
    EXPECT_FALSE(c.t.platform.music.playing);
    // The platform's player and the game's own flag are checked separately, as both must have
    // stopped with the click that starts the race.
    EXPECT_FALSE(c.t.game.music.MusicPlaying);
    const auto& commands = c.t.platform.music.commands;
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), "Stop");
    EXPECT_EQ(c.g().ScreenMode, ScreenMode::Race);
}

// The card paints only the frames it gallops on; the race finds every frame of its field, the
// same pixels as one whole composition, and nothing of what the sheet held before.
TEST(RaceCard, TheRaceFindsEveryFrameOfItsField) {
    OnRaceCard c(0, 1, 0.99);
    GameState& g = c.g();
    const present::Rgb stale = present::MakeRgb(1, 2, 3);
    g.SheetSurface.Fill(stale);
    ShowRaceCard(c.t.game);
    test::Settle(c.t.game);
    ASSERT_EQ(c.f().LastRunner, 15);
    const present::Surface& sheet = g.SheetSurface;
    const int cardRows = 32 * prep::kCardFrames;
    // The card's frames fill the sheet's first kCardFrames rows of 32 pixels. The row below them
    // must still be stale, which shows that the card left it for later.
    EXPECT_NE(sheet.Pixel(42 + 20, 16), stale);
    EXPECT_EQ(sheet.Pixel(42 + 20, cardRows + 16), stale);
    c.t.ClickButton(0);
    ASSERT_EQ(g.ScreenMode, ScreenMode::Race);
    // The pixels are copied out because sheet refers to the same surface that the whole
    // composition paints over below.
    const std::vector<present::Rgb> raced = sheet.Pixels();
    const std::vector<present::Rgb> gearRaced = c.t.game.window.picBASOU.work.Pixels();

    g.SheetSurface.Fill(stale);
    prep::ComposeRunnerSprites(c.t.game, race::FieldOf(c.t.game).LastRunner);
    EXPECT_TRUE(raced == sheet.Pixels());
    EXPECT_TRUE(gearRaced == c.t.game.window.picBASOU.work.Pixels());
}

// A field composed whole afterwards (the tutorial's, the epilogue's) is not overpainted by the
// card's field when a race screen is drawn later.
TEST(RaceCard, AWholeCompositionCancelsTheCardsRemainder) {
    OnRaceCard c(0, 1, 0.99);
    GameState& g = c.g();
    const present::Rgb stale = present::MakeRgb(1, 2, 3);
    // Composing one runner whole must drop what the card still had to paint. The fill comes after
    // it, so paint from FinishRunnerSprites on the first row beyond the card's frames would show.
    prep::ComposeRunnerSprites(c.t.game, 0);
    g.SheetSurface.Fill(stale);
    prep::FinishRunnerSprites(c.t.game);
    EXPECT_EQ(g.SheetSurface.Pixel(42 + 20, 32 * prep::kCardFrames + 16), stale);
}

TEST(RaceCard, EachVisitAssemblesANewField) {
    OnRaceCard c(0, 1);
    // Packs two draws into one number: slots stay below 100, so rider 7 in slot 0 with the player
    // in slot 3 gives 703, and no other pair does. A new field can match by chance, hence up to
    // five visits.
    const int before = c.f().RunnerJockey[0] * 100 + c.f().PlayerSlot;
    bool changed = false;
    for (int i = 0; i < 5 && !changed; ++i) {
        ShowRaceCard(c.t.game);
        test::Settle(c.t.game);
        changed = c.f().RunnerJockey[0] * 100 + c.f().PlayerSlot != before;
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(c.card().CardStep, 0);
}

TEST(RaceCard, EscGoesBackToTheTitle) {
    OnRaceCard c;
    c.t.platform.QueueKeyRelease(platform::kKeyEscape);
    c.t.Pump();
    EXPECT_EQ(c.g().ScreenMode, ScreenMode::Title);
}

// A click where the "Race Start" button appears and an Esc, both made while the card is being
// built, are dropped with the building: the card stays.
TEST(RaceCard, InputDuringTheBuildIsDropped) {
    OnRaceCard c(0, 1);
    const present::Button& start = c.t.game.window.buttons[0];
    // Queued before ShowRaceCard, the click and the key are already waiting while the card is
    // built. The click aims at the button's centre, (320, 456), where it would start the race if
    // it were kept.
    c.t.platform.QueueClick(start.left + start.width / 2, start.top + start.height / 2);
    c.t.platform.QueueKeyRelease(platform::kKeyEscape);
    ShowRaceCard(c.t.game);
    test::Settle(c.t.game);
    EXPECT_FALSE(c.t.platform.HasPendingEvents());
    c.t.RunFor(200);
    EXPECT_EQ(c.g().ScreenMode, ScreenMode::RaceCard);
    EXPECT_GT(c.card().CardStep, 0);
}

}  // namespace
}  // namespace zarvo
