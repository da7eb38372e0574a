// The race card: a new field for every visit, the runners in gate order on rows of their bracket
// colours, the field galloping in place beside the table and the player's row blinking.
#include "race/race_card.hpp"

#include <array>
#include <string>
#include <string_view>

#include "core/game.hpp"
#include "core/race_field.hpp"
#include "core/switchboard.hpp"
#include "data/calendar.hpp"
#include "data/horse_record.hpp"
#include "prep/field_assembly.hpp"
#include "prep/runner_identity.hpp"
#include "prep/runner_sprites.hpp"
#include "present/art/frame_table.hpp"
#include "present/music.hpp"
#include "present/primitives.hpp"
#include "race/ghost.hpp"
#include "race/race_replay.hpp"
#include "screens/screens.hpp"
#include "text/utf8.hpp"

namespace zarvo {
namespace {

constexpr int kStartButton = 0;

// The strip beside the table where the runners gallop.
constexpr int kStripX = 510;
constexpr int kStripY = 60;
constexpr int kStripWidth = 84;

constexpr std::string_view kBracketDigits = "１２３４５６７８";

// One digit at `xOneDigit`; two start further left, so that both stay inside their column.
void PrintNumber(present::Window& w, int n, present::Rgb ink, int xOneDigit, int xTwoDigits, int y) {
    present::PrintSpaced(w, prep::FullWidthNumber(n), ink, n < 10 ? xOneDigit : xTwoDigits, y);
}

int StripHeight(int lastRunner) {
    return 20 * lastRunner - 12 * (lastRunner % 2) + 32;
}

// The Latin layout's row: half-width digits, the names at their own width, the short columns
// (style, rider) at 9 points so that their English words fit.
void DrawLatinRow(Game& game, int i, present::Rgb ink) {
    race::Field& f = race::FieldOf(game);
    present::Window& w = game.window;
    const auto slot = static_cast<std::size_t>(i);
    const int textY = 62 + 20 * i;
    const std::string bracket = std::to_string(prep::BracketOf(i, f.LastRunner) + 1);
    present::PrintAt(w, bracket, 12, ink, 55, textY);
    const std::string gate = std::to_string(i + 1);
    present::PrintAt(w, gate, 12, ink, 100 - 8 * static_cast<int>(gate.size()), textY);
    PrintColumnText(game, TrName(game, f.Runners[slot].Name), ink, 112, textY);
    // The column is two full-width characters wide: the catalogue has short forms for it.
    PrintColumnText(game, TrContext(game, "race card", data::StyleName(f.Runners[slot].RunningStyle)), ink,
                    311, textY);
    const std::string_view rider =
        i == f.PlayerSlot ? Tr(game, "ＹＯＵ") : TrName(game, game.tables.Rider(f.RunnerJockey[slot]).Name);
    PrintColumnText(game, rider, ink, 351, textY, 9);
    PrintColumnText(game, Tr(game, prep::PopularityText(prep::PopularityRank(f, i))), ink, 414, textY);
}

void DrawRow(Game& game, int i) {
    race::Field& f = race::FieldOf(game);
    present::Window& w = game.window;
    const auto slot = static_cast<std::size_t>(i);
    const int bracket = prep::BracketOf(i, f.LastRunner);
    const present::Rgb ink = prep::BracketTextColour(bracket);
    const present::Rgb black = present::kBlack;
    const int top = 60 + 20 * i;
    const int textY = 62 + 20 * i;
    auto separator = [&](int x) { present::WindowLine(w, x, top, x, top + 20, black); };

    present::WindowFilledBox(w, 49, 61 + 20 * i, 507, 79 + 20 * i, prep::BracketColour(bracket));
    if (game.texts.Latin()) {
        for (const int x : {68, 108, 308, 348, 408}) separator(x);
        DrawLatinRow(game, i, ink);
        return;
    }
    present::PrintSpaced(w, text::CharacterSlice(kBracketDigits, static_cast<std::size_t>(bracket), 1), ink,
                         50, textY);
    separator(68);
    PrintNumber(w, i + 1, ink, 80, 70, textY);
    separator(108);
    present::PrintSpaced(w, f.Runners[slot].Name, ink, 110, textY);
    separator(308);
    present::PrintSpaced(w, data::StyleName(f.Runners[slot].RunningStyle), ink, 310, textY);
    separator(348);
    const std::string_view rider =
        i == f.PlayerSlot ? std::string_view("ＹＯＵ") : game.tables.Rider(f.RunnerJockey[slot]).Name;
    present::PrintSpaced(w, rider, ink, 350, textY);
    separator(408);
    PrintNumber(w, prep::PopularityRank(f, i), ink, 430, 410, textY);
    present::PrintSpaced(w, "番人気", ink, 450, textY);
}

// The card itself, once the input that came during assembly is dropped.
void DrawRaceCard(Game& game) {
    GameState& s = game.state;
    race::Field& f = race::FieldOf(game);
    present::Window& w = game.window;
    present::DrawBackground(w, s.AppPath, game.random.Draw(present::kBackgroundCount));

    const data::RaceEntry& race = game.tables.Race(s.SelectedScenario, s.RaceIndex);
    const present::Rgb white = present::kWhite;
    present::PrintOutlined(
        w, TrFormat(game, "%s(%dm)", {Tr(game, race.Name), std::to_string(f.RaceDistance)}), 20, white, 0, 0);
    // The final race has no condition to show.
    if (const std::string_view line = data::ClearConditionLine(race.ClearCondition); !line.empty()) {
        present::PrintOutlined(w, Tr(game, line), 14, white, 40, 30);
    }
    race::PrintBests(game);

    // The table's black ground shows only between the rows and at their ends: each row covers
    // the rest in its colour, so only those lines are blackened.
    const int bottom = 80 + 20 * f.LastRunner;
    present::WindowFilledBox(w, 48, 60, 48, bottom, present::kBlack);
    present::WindowFilledBox(w, 508, 60, 508, bottom, present::kBlack);
    for (int y = 60; y <= bottom; y += 20) present::WindowFilledBox(w, 48, y, 508, y, present::kBlack);
    for (int i = 0; i <= f.LastRunner; ++i) DrawRow(game, i);

    // The background under the runners, restored before every frame of their gallop.
    const int height = StripHeight(f.LastRunner);
    w.picTEMP.picture.Reset(kStripWidth, height);
    w.picTEMP.SetPersistent(true);
    w.picTEMP.Clear();
    present::Blit(w.picTEMP.Image(), 0, 0, kStripWidth, height, w.image, kStripX, kStripY);

    race::PrintGhostLine(game);

    present::ShowButton(w, kStartButton, "Race Start", 10, 440, 620, 33);
    w.Refresh();
    EndScreen(game, ScreenMode::RaceCard);
    race::RaceCardCountersOf(game) = {};
}

}  // namespace

void ShowRaceCard(Game& game) {
    GameState& s = game.state;
    present::Window& w = game.window;
    BeginScreen(game);
    // Assembly composes the sprites, which takes a moment: the badge says so.
    present::ShowBusyBadge(w, s.AppPath);
    race::NoteFieldGenerator(game);
    // The frames the card does not show are painted when the race starts.
    prep::AssembleField(game, true);
    // What the player did during the pause is dropped while the screen is still being built: a
    // click then must not land on the card's button.
    ContinueAfterEvents(game, DrawRaceCard);
}

void RaceCardTick(Game& game) {
    const GameState& s = game.state;
    const race::Field& f = race::FieldOf(game);
    std::int32_t& step = race::RaceCardCountersOf(game).CardStep;
    present::Window& w = game.window;
    const present::Surface& strip = w.picTEMP.Image();
    present::Blit(w.image, kStripX, kStripY, strip.Width(), strip.Height(), strip, 0, 0);
    // Even gates stand in the right column, raised, so two columns fit beside the rows; later
    // slots cover earlier ones.
    for (int i = 0; i <= f.LastRunner; ++i) {
        const int frame = (i + step) % prep::kCardFrames;
        const int column = i % 2;
        present::MaskedDraw(w.image, kStripX + present::art::kCellWidth * column,
                            kStripY + 20 * i - 12 * column, present::art::kCellWidth,
                            present::art::kCellHeight, s.SheetSurface, present::art::kCellWidth * (i + 1),
                            present::art::kCellHeight * frame, s.SheetSurface, 0,
                            present::art::kCellHeight * frame);
    }
    const int row = 60 + 20 * f.PlayerSlot;
    present::WindowBox(w, 48, row, 508, row + 20, step % 2 == 1 ? present::kWhite : present::kBlack);
    step = (step + 1) % 4;
    w.Refresh();
}

void RaceCardButton(Game& game, int index) {
    if (index != kStartButton) return;
    present::SuspendMusic(game.music);
    RequestScreen(game, ScreenMode::Race);
}

}  // namespace zarvo
