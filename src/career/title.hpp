// The title's own state: the pulse of the name.
#pragma once

#include <cstdint>

#include "core/game.hpp"

namespace zarvo {

struct TitleCounters {
    std::int32_t PulseValue = 0;  // 0..120 in steps of 10: how far the name has turned blue
    bool PulseFalling = false;
};

inline TitleCounters& TitleCountersOf(Game& game) {
    return game.owned.Of<TitleCounters>();
}

}  // namespace zarvo
