// The race card's own state: the step of the field's gallop and of the player's blinking row.
#pragma once

#include <cstdint>

#include "core/game.hpp"

namespace zarvo::race {

struct RaceCardCounters {
    std::int32_t CardStep = 0;  // 0..3
};

inline RaceCardCounters& RaceCardCountersOf(Game& game) {
    return game.owned.Of<RaceCardCounters>();
}

}  // namespace zarvo::race
