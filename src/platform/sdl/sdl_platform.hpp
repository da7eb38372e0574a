// The real platform: SDL2 for the window, input, clock and the sound device (fed by our own mixer).
#pragma once

#include <memory>

#include "platform/platform.hpp"

namespace zarvo::platform {

// Null (with a message on stderr) when SDL cannot start or there is no display.
std::unique_ptr<Platform> CreateSdlPlatform();

}  // namespace zarvo::platform
