// Finding the 640 x 480 mode at the current depth, and the mode to restore at exit.
#pragma once

#include <vector>

#include "platform/platform.hpp"

namespace zarvo {

struct DisplaySearch {
    int target = -1;                // index of the last 640 x 480 mode at the current depth
    platform::DisplayMode saved;    // the last mode equal to the current screen; index -1 if none
};

DisplaySearch SearchDisplayModes(const std::vector<platform::DisplayMode>& modes, const platform::ScreenInfo& current);

}  // namespace zarvo
