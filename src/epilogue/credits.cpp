// The credits page that closes the epilogue.
#include <array>

#include "core/event_loop.hpp"
#include "core/game.hpp"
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

}  // namespace

std::span<const CreditLine> CreditLines() {
    return kCredits;
}

bool ShowCredits(Game& game) {
    GameState& s = game.state;
    present::Window& w = game.window;
    w.Clear();
    present::DrawBackground(w, s.AppPath, game.random.Draw(present::kBackgroundCount));
    present::PrintShadowed(w, "You are super zarvo!", 24, 10, 10);
    for (const CreditLine& line : kCredits) {
        present::PrintOutlined(w, Tr(game, line.text), 16, present::kWhite, line.x0, line.y0);
    }

    // Let the page paint before the button appears.
    ProcessPendingEvents(game);
    // An Esc handled just now has built the title: its buttons must not get ours.
    if (s.ScreenMode != ScreenMode::Epilogue || EpilogueCountersOf(game).EpilogueStep != kCreditsStep)
        return false;

    present::ShowButton(w, 0, "Return to Title", 10, 440, 620, 33);
    w.Refresh();
    return true;
}

}  // namespace zarvo::epilogue
