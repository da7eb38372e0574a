// The epilogue's script: what each of its 34 steps is.
#pragma once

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

// The credits page; its button shows, and the epilogue idles, once the page has painted.
void ShowCredits(Game& game);

}  // namespace zarvo::epilogue
