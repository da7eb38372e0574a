// The six historic races of the epilogue: caption, runners, drawing order and the replay of
// each, where every runner slides from its start column to its finishing column.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "data/horse_record.hpp"

namespace zarvo::epilogue {

inline constexpr int kEpisodeCount = 6;
inline constexpr int kMaxReplayRunners = 6;

// One runner of a replay: window x at replay tick 0 and at tick 50, window y, and the riding
// action 1..4 whose pose rows it gallops in.
struct ReplayRunner {
    std::int16_t StartX = 0;
    std::int16_t EndX = 0;
    std::int16_t Top = 0;
    std::int16_t Action = 0;
};

struct Episode {
    std::string_view Caption;
    int RunnerCount = 0;
    std::string_view ReplayOrder;  // two-digit slots, drawn back to front
    std::array<data::HorseText, kMaxReplayRunners> Records{};
    std::array<ReplayRunner, kMaxReplayRunners> Replay{};
};

// Episode `index` 0..5, in the order they are played.
const Episode& HistoricEpisode(int index);

}  // namespace zarvo::epilogue
