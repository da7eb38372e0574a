// The race result: the finishing order, the judgement of the clear condition and the way on.
#include <array>
#include <string>
#include <string_view>

#include "app/game.hpp"
#include "app/screens.hpp"
#include "data/calendar.hpp"
#include "prep/runner_identity.hpp"
#include "present/music.hpp"
#include "present/primitives.hpp"
#include "race/race_layout.hpp"
#include "race/race_replay.hpp"

namespace zarvo {
namespace {

constexpr std::string_view kOnes = "１２３４５６７８９";
constexpr std::string_view kTens = "０１２３４５６７８９";

enum RaceVerdict : int { Cleared = 0, Missed = 1, FinalLost = 2, FinalWon = 3 };

// Character k (from 0) of a text of three-byte characters.
std::string_view Wide(std::string_view digits, int k) {
    return digits.substr(static_cast<std::size_t>(3 * k), 3);
}

// A place or rank 1..16 in full-width digits; 10 and above start 20 pixels further left.
void PrintNumber(present::Window& w, int n, present::Rgb colour, int x, int y) {
    if (n < 10) {
        present::PrintSpaced(w, Wide(kOnes, n - 1), colour, x + 20, y);
        return;
    }
    present::PrintSpaced(w, Wide(kOnes, 0), colour, x, y);
    present::PrintSpaced(w, Wide(kTens, n - 10), colour, x + 20, y);
}

int PopularityRank(const GameState& s, int slot) {
    for (int j = 0; j <= s.LastRunner; ++j) {
        if (s.PopularityOrder[j] == slot) return j + 1;
    }
    return 0;
}

void DrawResultTable(Game& game) {
    GameState& s = game.state;
    present::Window& w = game.window;
    const present::Rgb black = present::PaletteColor(0);
    present::WindowFilledBox(w, 110, 60, 530, 80 + 20 * s.LastRunner, black);
    for (int k = 0; k <= s.LastRunner; ++k) {
        const int slot = s.FinishOrder[k];
        const int bracket = prep::BracketOf(slot, s.LastRunner);
        const present::Rgb text = prep::BracketTextColour(bracket);
        const int top = 60 + 20 * k;
        const int y = 62 + 20 * k;
        present::WindowFilledBox(w, 111, top + 1, 170, top + 19, present::PaletteColor(15));
        present::WindowFilledBox(w, 171, top + 1, 529, top + 19, prep::BracketColour(bracket));
        PrintNumber(w, k + 1, black, 112, y);
        present::PrintSpaced(w, "着", black, 152, y);
        for (const int x : {170, 370, 430}) present::WindowLine(w, x, top, x, top + 20, black);
        present::PrintSpaced(w, s.Runners[slot].Name, text, 172, y);
        const std::string_view rider = slot == s.PlayerSlot
                                           ? std::string_view("ＹＯＵ")
                                           : std::string_view(s.Jockeys[s.RunnerJockey[slot]].Name);
        present::PrintSpaced(w, rider, text, 372, y);
        const int rank = PopularityRank(s, slot);
        if (rank > 0) PrintNumber(w, rank, text, 432, y);
        present::PrintSpaced(w, "番人気", text, 472, y);
    }
}

RaceVerdict Judge(const GameState& s, const data::RaceEntry& race) {
    const int place = s.Place[s.PlayerSlot];
    switch (race.ClearCondition) {
        case 0:
            return place == 1 ? Cleared : Missed;
        case 1:
            return place < 3 ? Cleared : Missed;
        case 2:
            return place < 4 ? Cleared : Missed;
        default:
            return place == 1 ? FinalWon : FinalLost;
    }
}

}  // namespace

void ShowResult(Game& game) {
    GameState& s = game.state;
    present::Window& w = game.window;
    s.ScreenMode = 0;
    w.Clear();
    present::HideButtons(w);
    // This also ends the race's looping sound.
    present::PlayEffect(s, game.music, "Data/Snd_99.dat", false, true);
    present::ResumeMusic(s, game.music, game.Now());
    present::DrawRandomBackground(w, s.AppPath, game.random);

    const data::RaceEntry& race = s.Calendar[s.SelectedScenario][s.RaceIndex];
    const present::Rgb white = present::PaletteColor(15);
    present::PrintOutlined(w, race.Name, 20, white, 0, 0);
    if (const std::string_view line = data::ClearConditionLine(race.ClearCondition); !line.empty()) {
        present::PrintOutlined(w, line, 14, white, 40, 30);
    }
    DrawResultTable(game);

    w.SetCursorHidden(false);
    race::CloseCourseMap(w);

    if (s.Place[s.PlayerSlot] != 1) s.LostARace = true;
    const RaceVerdict verdict = Judge(s, race);
    s.RaceIndex = static_cast<std::uint8_t>(s.RaceIndex + 1);

    int button = verdict;
    if (verdict == Cleared) {
        // The final race is run only by a player who has won every race before it.
        const bool nextIsFinal =
            s.RaceIndex >= data::kRacesPerScenario ||
            s.Calendar[s.SelectedScenario][s.RaceIndex].ClearCondition == data::kFinalRace;
        button = nextIsFinal && s.LostARace ? FinalLost : Cleared;
    }
    static constexpr std::array<std::string_view, 4> kCaptions = {"Next Race", "Game over...", "Game end...",
                                                                  "Complete!!"};
    present::ShowButton(w, button, kCaptions[static_cast<std::size_t>(button)], 10, 440, 620, 33);
    race::KeepResultScreen(game);

    w.Refresh();
    s.ScreenMode = 6;
}

void ResultButton(Game& game, int index) {
    switch (index) {
        case 0:
            ShowRaceCard(game);
            break;
        case 1:
        case 2:
        case 3:
            game.state.CareerOutcome = static_cast<std::uint8_t>(index - 1);
            ShowCareerEnd(game);
            break;
        default:
            break;
    }
}

}  // namespace zarvo
