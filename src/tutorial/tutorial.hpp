// The tutorial's own state: the page it is on and the demo horse's act.
#pragma once

#include <cstdint>

#include "core/game.hpp"

namespace zarvo::tutorial {

struct TutorialCounters {
    std::int32_t PageTicks = 0;      // ticks the current step has waited
    std::int32_t DemoAction = 0;     // the riding act shown: 0 none .. 4 whip
    std::int32_t TutorialFrame = 0;  // 0..7: the turf's scroll, the gallop frame
    std::uint8_t TutorialPage = 0;   // the script step that runs next
};

inline TutorialCounters& TutorialCountersOf(Game& game) {
    return game.owned.Of<TutorialCounters>();
}

}  // namespace zarvo::tutorial
