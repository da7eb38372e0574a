// The credits page that closes the epilogue.
#include <array>

#include "core/game.hpp"
#include "core/switchboard.hpp"
#include "epilogue/epilogue.hpp"
#include "epilogue/epilogue_steps.hpp"
#include "present/primitives.hpp"

namespace zarvo::epilogue {
namespace {

// Role headings on the left, the people behind them on the right.
constexpr std::array<CreditLine, 8> kCredits = {{
    {50, 200, Mark("背景画像協力")},
    {260, 200, Mark("Zarvo team（Zarvo背景工房）")},
    {50, 255, Mark("楽曲提供")},
    {260, 240, "Zarvo team"},
    {260, 265, Mark("Zarvo音楽隊")},
    {50, 305, Mark("プログラム")},
    {50, 330, Mark("グラフィック")},
    {260, 320, "Zarvo team"},
}};

// The page has painted: its button, and the epilogue has nothing more to do.
void ShowCreditsButton(Game& game) {
    present::Window& w = game.window;
    present::ShowButton(w, 0, "Return to Title", 10, 440, 620, 33);
    w.Refresh();
    EpilogueCountersOf(game).EpilogueStep = kIdleStep;
}

}  // namespace

std::span<const CreditLine> CreditLines() {
    return kCredits;
}

void ShowCredits(Game& game) {
    GameState& s = game.state;
    present::Window& w = game.window;
    w.Clear();
    present::DrawBackground(w, s.AppPath, game.random.Draw(present::kBackgroundCount));
    present::PrintShadowed(w, "You are super zarvo!", 24, 10, 10);
    for (const CreditLine& line : kCredits) {
        present::PrintOutlined(w, Tr(game, line.text), 16, present::kWhite, line.x0, line.y0);
    }

    // The page paints, and the input that came meanwhile is handled, before the button shows;
    // an Esc among it leaves for the title, whose build drops this one's rest.
    ContinueAfterEvents(game, ShowCreditsButton);
}

}  // namespace zarvo::epilogue
