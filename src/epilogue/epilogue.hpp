// The epilogue's own state: the step it is on, how long it has run, and the race it replays.
#pragma once

#include <cstdint>

#include "core/game.hpp"

namespace zarvo::epilogue {

struct EpilogueCounters {
    std::int32_t EpilogueStep = 0;   // 0..33, see KindOfStep
    std::int32_t StepTicks = 0;      // ticks of the current caption or replay
    std::int32_t ReplayEpisode = 0;  // the historic race being replayed
};

inline EpilogueCounters& EpilogueCountersOf(Game& game) {
    return game.owned.Of<EpilogueCounters>();
}

}  // namespace zarvo::epilogue
