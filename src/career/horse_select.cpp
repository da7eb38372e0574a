// Horse selection: the scenario's five rideable horses, the details of the one picked and its
// gallop magnified beside them.
#include "career/horse_select.hpp"

#include <cmath>
#include <string>
#include <string_view>

#include "career/framed_box.hpp"
#include "core/game.hpp"
#include "core/race_field.hpp"
#include "core/switchboard.hpp"
#include "data/horse_record.hpp"
#include "data/rosters.hpp"
#include "prep/runner_sprites.hpp"
#include "present/art/frame_table.hpp"
#include "present/primitives.hpp"
#include "screens/screens.hpp"

namespace zarvo {
namespace {

constexpr int kBackButton = 8;
constexpr int kDecideButton = 9;

// Frame rows of the sheet, one hexadecimal digit per animation step: the gallop with the other
// poses woven in.
constexpr std::string_view RunCycle = "0123452301236723012389ab012367cd";
static_assert(RunCycle.size() == 32);

constexpr std::string_view kAbilityBoxes = "□□□□□□□";
constexpr int kAbilityBoxCount = 7;

int HexDigit(char c) {
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

// The first n boxes; each "□" is three bytes of UTF-8.
std::string_view AbilityBoxes(float ability) {
    const double raw = (static_cast<double>(ability) - 5.0) * 25.0 + 2.0;
    int n = static_cast<int>(std::nearbyint(raw));  // halves to even
    if (n < 0) n = 0;
    if (n > kAbilityBoxCount) n = kAbilityBoxCount;
    return kAbilityBoxes.substr(0, static_cast<std::size_t>(n) * (kAbilityBoxes.size() / kAbilityBoxCount));
}

}  // namespace

void ShowHorseSelect(Game& game) {
    GameState& s = game.state;
    race::Field& f = race::FieldOf(game);
    present::Window& w = game.window;
    BeginScreen(game);
    present::ShowBusyBadge(w, s.AppPath);

    for (int k = 0; k < data::kRideablePerScenario; ++k) {
        const data::HorseText text = game.tables.Rideable(s.SelectedScenario, k);
        present::ShowButton(w, k, ColumnName(game, data::HorseNameOf(text)), 10, 50 + 33 * k, 620, 33);
        data::ParseHorseRecord(f.Runners[static_cast<std::size_t>(k)], text);
    }
    prep::ComposeRunnerSprites(game, data::kRideablePerScenario - 1);

    present::DrawBackground(w, s.AppPath, game.random.Draw(present::kBackgroundCount));
    present::PrintOutlined(w, Tr(game, "騎乗馬を選んで下さい"), 24, present::kWhite, 0, 0);
    present::ShowButton(w, kBackButton, Tr(game, "戻る"), 550, 440, 80, 33);

    w.Refresh();
    EndScreen(game, ScreenMode::HorseSelect);
    HorseSelectCountersOf(game) = {};
}

void HorseButton(Game& game, int index) {
    GameState& s = game.state;
    race::Field& f = race::FieldOf(game);
    present::Window& w = game.window;
    if (index == kBackButton) {
        RequestScreen(game, ScreenMode::ScenarioSelect);
        return;
    }
    if (index == kDecideButton) {
        s.RaceIndex = 0;
        s.LostARace = false;
        RequestScreen(game, ScreenMode::RaceCard);
        return;
    }
    if (index < 0 || index >= data::kRideablePerScenario) return;

    s.SelectedHorse = static_cast<std::uint8_t>(index);
    const data::HorseRecord& horse = f.Runners[static_cast<std::size_t>(index)];
    const present::Rgb white = present::kWhite;
    DrawFramedBox(w, 10, 250, 200, 330);
    present::PrintAt(w, TrName(game, horse.Name), 16, present::kYellow, 10, 250);
    // English words are longer than the Japanese labels: the details are printed smaller to
    // stay inside the box.
    const double points = game.texts.Latin() ? 12 : 14;
    present::PrintAt(w, TrFormat(game, "脚質：%s", {Tr(game, data::StyleName(horse.RunningStyle))}), points,
                     white, 10, 270);
    present::PrintAt(w, TrFormat(game, "能力：%s", {AbilityBoxes(horse.Ability)}), points, white, 10, 290);
    present::PrintAt(w,
                     TrFormat(game, "距離：%d～%d",
                              {std::to_string(horse.MinDistance), std::to_string(horse.MaxDistance)}),
                     points, white, 10, 310);
    // The animation changes horse at its next tick and keeps its place in the cycle.
    HorseSelectCountersOf(game).ShownHorse = index + 1;
    present::ShowButton(w, kDecideButton, Tr(game, "決定"), 250, 440, 300, 33);
}

void HorseSelectTick(Game& game) {
    const GameState& s = game.state;
    HorseSelectCounters& c = HorseSelectCountersOf(game);
    present::Window& w = game.window;
    if (c.ShownHorse == 0) return;

    const int frame = HexDigit(RunCycle[static_cast<std::size_t>(c.AnimStep)]);
    DrawFramedBox(w, 339, 250, 541, 410);
    // The plain copy of the cell, magnified in place: its black background fills the box.
    present::StretchBlit(w.image, 339, 250, 202, 160, s.SheetSurface, present::art::kCellWidth * c.ShownHorse,
                         present::art::kCellHeight * frame, present::art::kCellWidth,
                         present::art::kCellHeight);
    c.AnimStep = (c.AnimStep + 1) % static_cast<int>(RunCycle.size());
    w.Refresh();
}

}  // namespace zarvo
