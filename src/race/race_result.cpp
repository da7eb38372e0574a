// The race result: the finishing order, the judgement of the clear condition and the way on.
#include <array>
#include <string>
#include <string_view>

#include "core/game.hpp"
#include "core/switchboard.hpp"
#include "data/calendar.hpp"
#include "model/career_rules.hpp"
#include "prep/runner_identity.hpp"
#include "present/music.hpp"
#include "present/primitives.hpp"
#include "race/race_layout.hpp"
#include "race/race_replay.hpp"
#include "screens/screens.hpp"

namespace zarvo {
namespace {

// A place or rank 1..16 in full-width digits; 10 and above start 20 pixels further left.
void PrintNumber(present::Window& w, int n, present::Rgb colour, int x, int y) {
    // With x at 112, place 3 starts at 132 and place 12 at 112, so the units line up before the
    // word printed at 152.
    present::PrintSpaced(w, prep::FullWidthNumber(n), colour, n < 10 ? x + 20 : x, y);
}

// Draws one 20-pixel row per runner, best place first. LastRunner is an index, not a count: with
// 15 there are 16 rows, and the black box runs from 60 to 380, where the last row (top 360) ends.
void DrawResultTable(Game& game) {
    race::Field& f = race::FieldOf(game);
    present::Window& w = game.window;
    const present::Rgb black = present::kBlack;
    present::WindowFilledBox(w, 110, 60, 530, 80 + 20 * f.LastRunner, black);
    for (int k = 0; k <= f.LastRunner; ++k) {
        // k is the place counted from 0, while the slot it gives leads to the name, rider, bracket
        // and popularity. FinishOrder must therefore be filled up to LastRunner before the table
        // is drawn.
        const int slot = f.FinishOrder[k];
        const int bracket = prep::BracketOf(slot, f.LastRunner);
        const present::Rgb text = prep::BracketTextColour(bracket);
        const int top = 60 + 20 * k;
        const int y = 62 + 20 * k;
        // The cells stay a pixel inside the row, so the black box beneath shows through as the
        // grid's horizontal lines.
        present::WindowFilledBox(w, 111, top + 1, 170, top + 19, present::kWhite);
        present::WindowFilledBox(w, 171, top + 1, 529, top + 19, prep::BracketColour(bracket));
        if (game.texts.Latin()) {
            // The column lines come after the fills, since the bracket colour spans 171 to 529 and
            // would cover those at 370 and 430.
            for (const int x : {170, 370, 430}) present::WindowLine(w, x, top, x, top + 20, black);
            // "1st" and "3rd fav." are whole texts in English, not a digit and a word.
            PrintColumnText(game, Tr(game, prep::PlaceText(k + 1)), black, 120, y);
            PrintColumnText(game, TrName(game, f.Runners[slot].Name), text, 174, y);
            const std::string_view rider = slot == f.PlayerSlot
                                               ? Tr(game, "ＹＯＵ")
                                               : TrName(game, game.tables.Rider(f.RunnerJockey[slot]).Name);
            PrintColumnText(game, rider, text, 373, y, 9);
            // A rank of 0 or less leaves the column blank.
            const int rank = prep::PopularityRank(f, slot);
            if (rank > 0) PrintColumnText(game, Tr(game, prep::PopularityText(rank)), text, 436, y);
            continue;
        }
        PrintNumber(w, k + 1, black, 112, y);
        present::PrintSpaced(w, "着", black, 152, y);
        for (const int x : {170, 370, 430}) present::WindowLine(w, x, top, x, top + 20, black);
        present::PrintSpaced(w, f.Runners[slot].Name, text, 172, y);
        const std::string_view rider =
            slot == f.PlayerSlot ? std::string_view("ＹＯＵ") : game.tables.Rider(f.RunnerJockey[slot]).Name;
        present::PrintSpaced(w, rider, text, 372, y);
        const int rank = prep::PopularityRank(f, slot);
        if (rank > 0) PrintNumber(w, rank, text, 432, y);
        present::PrintSpaced(w, "番人気", text, 472, y);
    }
}

}  // namespace

// Draws the finished race first and only then settles the career, because FinishRace's results
// replace the RaceIndex that the race's name and clear condition are looked up by. The verdict is
// stored for ResultButton to act on.
void ShowResult(Game& game) {
    GameState& s = game.state;
    race::Field& f = race::FieldOf(game);
    present::Window& w = game.window;
    BeginScreen(game);
    // This also ends the race's looping sound.
    present::PlayEffect(game.music, present::kChimeEffect);
    present::ResumeMusic(game.music, game.Now());
    // This takes a draw from the game's own generator, so removing or moving it would shift the
    // draws that follow.
    present::DrawBackground(w, s.AppPath, game.random.Draw(present::kBackgroundCount));

    const data::RaceEntry& race = game.tables.Race(s.SelectedScenario, s.RaceIndex);
    const present::Rgb white = present::kWhite;
    present::PrintOutlined(w, Tr(game, race.Name), 20, white, 0, 0);
    if (const std::string_view line = data::ClearConditionLine(race.ClearCondition); !line.empty()) {
        present::PrintOutlined(w, Tr(game, line), 14, white, 40, 30);
    }
    DrawResultTable(game);

    w.SetCursorHidden(false);
    race::CloseCourseMap(w);

    // FinishRace works on this copy of the career's position, which is then written back to the
    // state.
    career::CareerPlace place{s.RaceIndex, s.LostARace};
    const RaceVerdict shown =
        career::FinishRace(game.tables, s.SelectedScenario, f.Place[f.PlayerSlot], place);
    s.RaceIndex = place.RaceIndex;
    s.LostARace = place.LostARace;
    static constexpr std::array<std::string_view, 4> kCaptions = {"Next Race", "Game over...", "Game end...",
                                                                  "Complete!!"};
    s.Verdict = shown;
    // The verdict's number serves as both button index and caption index, so kCaptions must follow
    // the order of RaceVerdict and grow with it.
    const int button = static_cast<int>(shown);
    present::ShowButton(w, button, kCaptions[static_cast<std::size_t>(button)], 10, 440, 620, 33);
    // Called once the table and button are drawn, so that the kept screen includes them, and
    // before Refresh, so that the hint line is shown with the rest.
    race::KeepResultScreen(game);

    w.Refresh();
    EndScreen(game, ScreenMode::Result);
}

void ResultButton(Game& game, int index) {
    GameState& s = game.state;
    // Only the verdict's own button shows.
    if (index != static_cast<int>(s.Verdict)) return;
    // ShowResult has already written back RaceIndex, so the race card needs nothing more from
    // here.
    if (s.Verdict == RaceVerdict::Cleared) {
        RequestScreen(game, ScreenMode::RaceCard);
        return;
    }
    s.CareerOutcome = career::OutcomeOf(s.Verdict);
    RequestScreen(game, ScreenMode::CareerEnd);
}

}  // namespace zarvo
