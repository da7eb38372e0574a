// Horse selection's own state: which horse gallops beside the list, and where in its cycle.
#pragma once

#include <cstdint>

#include "core/game.hpp"

namespace zarvo {

struct HorseSelectCounters {
    std::int32_t ShownHorse = 0;  // 1 + the button of the horse shown; 0 before one is picked
    std::int32_t AnimStep = 0;    // 0..31, the place in the gallop cycle
};

inline HorseSelectCounters& HorseSelectCountersOf(Game& game) {
    return game.owned.Of<HorseSelectCounters>();
}

}  // namespace zarvo
