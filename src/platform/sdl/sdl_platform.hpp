// The real platform: SDL2 for the window, input and clock; SDL2_mixer for music and effects.
#pragma once

#include <memory>

#include "platform/platform.hpp"

namespace zarvo::platform {

// Null (with a message on stderr) when SDL cannot start or there is no display.
std::unique_ptr<Platform> CreateSdlPlatform();

}  // namespace zarvo::platform
