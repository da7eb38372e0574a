// Scenario selection: one button per racing line, the details of the one picked, and "決定".
#include <string>

#include "career/framed_box.hpp"
#include "core/game.hpp"
#include "core/switchboard.hpp"
#include "data/calendar.hpp"
#include "data/horse_record.hpp"
#include "data/rosters.hpp"
#include "present/primitives.hpp"
#include "screens/screens.hpp"

namespace zarvo {
namespace {

using data::kWorldChallenge;
constexpr int kDecideButton = 9;

void ShowScenarioButton(Game& game, int scenario) {
    present::ShowButton(game.window, scenario, Tr(game, data::ScenarioName(scenario)), 10, 40 + 33 * scenario,
                        620, 33);
}

bool FiveLinesCleared(const GameState& s) {
    for (int i = 0; i < kWorldChallenge; ++i) {
        if (s.ScenarioProgress[static_cast<std::size_t>(i)] == 0) return false;
    }
    return true;
}

}  // namespace

void ShowScenarioSelect(Game& game) {
    GameState& s = game.state;
    present::Window& w = game.window;
    BeginScreen(game);
    present::DrawBackground(w, s.AppPath, game.random.Draw(present::kBackgroundCount));
    present::PrintOutlined(w, Tr(game, "シナリオを選んで下さい"), 24, present::kWhite, 0, 0);
    for (int i = 0; i < kWorldChallenge; ++i) ShowScenarioButton(game, i);
    // The world challenge opens only once the other five lines are cleared.
    if (FiveLinesCleared(s)) ShowScenarioButton(game, kWorldChallenge);
    w.Refresh();
    EndScreen(game, ScreenMode::ScenarioSelect);
}

void ScenarioButton(Game& game, int index) {
    GameState& s = game.state;
    present::Window& w = game.window;
    if (index == kDecideButton) {
        RequestScreen(game, ScreenMode::HorseSelect);
        return;
    }
    if (index < 0 || index > kWorldChallenge) return;

    s.SelectedScenario = static_cast<std::uint8_t>(index);
    const auto scenario = static_cast<std::size_t>(index);
    const present::Rgb yellow = present::kYellow;
    const present::Rgb cyan = present::kCyan;
    const present::Rgb white = present::kWhite;

    // Both panels are blacked out first, so a shorter list leaves nothing of a longer one.
    DrawFramedBox(w, 10, 250, 200, 470);
    present::PrintAt(w, TrFormat(game, "●%s●", {Tr(game, data::ScenarioName(index))}), 16, yellow, 10, 250);
    present::PrintAt(w, s.ScenarioProgress[scenario] != 0 ? Tr(game, "★クリア済★") : Tr(game, "★未クリア★"),
                     14, cyan, 10, 270);
    // English race names are longer: they are printed smaller, in the same box.
    const double raceNamePoints = game.texts.Latin() ? 12 : 14;
    // The final race is never announced.
    for (int i = 0; i < data::kRacesPerScenario; ++i) {
        const data::RaceEntry& race = game.tables.Race(index, i);
        if (race.ClearCondition == data::kFinalRace) break;
        present::PrintAt(w, Tr(game, race.Name), raceNamePoints, white, 10, 290 + 20 * i);
    }

    DrawFramedBox(w, 250, 250, 450, 370);
    present::PrintAt(w, Tr(game, "●騎乗可能馬●"), 16, yellow, 250, 250);
    for (int k = 0; k < data::kRideablePerScenario; ++k) {
        present::PrintAt(w, TrName(game, data::HorseNameOf(game.tables.Rideable(index, k))), 14, white, 250,
                         270 + 20 * k);
    }

    present::ShowButton(w, kDecideButton, Tr(game, "決定"), 250, 440, 380, 33);
}

}  // namespace zarvo
