// The epilogue's script: what each of its 34 steps is.
#pragma once

#include <span>
#include <string_view>

namespace zarvo {
struct Game;
}

namespace zarvo::epilogue {

inline constexpr int kCreditsStep = 32;
inline constexpr int kIdleStep = 33;

enum class StepKind {
    SetUp,         // clear the window; the next caption is chosen
    EpisodeSetUp,  // clear; the episode's runners are parsed and their sprites composed
    ReplaySetUp,   // clear; the replay's order and runner table are filled
    Caption,
    Replay,
    Credits,
    Idle
};

StepKind KindOfStep(int step);
// Episode 0..5 that steps 2..25 belong to.
int EpisodeOfStep(int step);
// The caption shown by a caption step.
std::string_view CaptionOfStep(int step);

// A line of the credits page, the coloured copy of its outlined text at (x0 + 1, y0 + 1).
struct CreditLine {
    int x0;
    int y0;
    std::string_view text;
};
std::span<const CreditLine> CreditLines();

// The credits page; its button shows, and the epilogue idles, once the page has painted.
void ShowCredits(Game& game);

}  // namespace zarvo::epilogue
