// The career's end: a few words of farewell to the horse, and a completed scenario recorded.
#include <array>
#include <string>
#include <string_view>

#include "core/game.hpp"
#include "core/save_file.hpp"
#include "core/switchboard.hpp"
#include "data/calendar.hpp"
#include "data/horse_record.hpp"
#include "present/primitives.hpp"
#include "screens/screens.hpp"

namespace zarvo {
namespace {

constexpr int kMessageLines = 10;
using data::kWorldChallenge;

struct Farewell {
    std::string_view heading;
    std::array<std::string_view, 3> lines;  // lines 1 to 3; an empty one is not shown
};

// By CareerOutcome: game over, game end, complete.
constexpr std::array<Farewell, 3> kFarewells = {
    {{"Game over...",
      {Mark("惜しくも敗れ去ってしまいました。"), Mark("しかしチャンスはいくらでもあります。"),
       Mark("また頑張りましょう。")}},
     {"Game end...",
      {Mark("厳しい戦いを見事な成績でこなしました。"), Mark("今度はさらに好成績を目指しましょう。")}},
     {"Game end...",
      {Mark("厳しい戦いを見事に勝ち続けました。"), Mark("さあ他の馬達が名騎手を待っていますよ。"),
       Mark("次なる愛馬とのコンビを楽しみにしています。")}}}};

}  // namespace

void ShowCareerEnd(Game& game) {
    GameState& s = game.state;
    present::Window& w = game.window;
    BeginScreen(game);
    std::array<std::string, kMessageLines> lines{};
    present::DrawBackground(w, s.AppPath, game.random.Draw(present::kBackgroundCount));

    const data::HorseText horse = game.tables.Rideable(s.SelectedScenario, s.SelectedHorse);
    // The sentence goes on in the next line: a translation starts that one with its verb.
    lines[0] = TrFormat(game, "あなたと%sは", {TrName(game, data::HorseNameOf(horse))});

    const auto outcome = static_cast<std::size_t>(s.CareerOutcome);
    if (s.CareerOutcome == CareerOutcome::Complete) {
        // Only a completed career leaves a mark, and it is saved at once: a game ended by a
        // lost display or a signal must not take it along.
        if (s.ScenarioProgress[s.SelectedScenario] != 1) {
            s.ScenarioProgress[s.SelectedScenario] = 1;
            SaveProgress(game);
        }
        if (s.SelectedScenario == kWorldChallenge) {
            RequestScreen(game, ScreenMode::Epilogue);
            return;
        }
    }
    const Farewell& farewell = kFarewells[outcome];
    for (std::size_t j = 0; j < farewell.lines.size(); ++j)
        lines[j + 1] = std::string(Tr(game, farewell.lines[j]));

    const present::Rgb white = present::kWhite;
    present::PrintOutlined(w, farewell.heading, 20, white, 0, 0);
    for (int j = 0; j < kMessageLines; ++j) {
        if (!lines[j].empty()) present::PrintOutlined(w, lines[j], 14, white, 150, 100 + 20 * j);
    }
    present::ShowButton(w, 0, "Return to Title", 10, 440, 620, 33);

    w.Refresh();
    EndScreen(game, ScreenMode::CareerEnd);
}

void CareerEndButton(Game& game, int index) {
    if (index == 0) RequestScreen(game, ScreenMode::Title);
}

}  // namespace zarvo
