// Placeholder until the SDL platform lands.
#include "platform/sdl/sdl_platform.hpp"

#include <cstdio>

namespace zarvo::platform {

std::unique_ptr<Platform> CreateSdlPlatform() {
    std::fprintf(stderr, "zarvo: the SDL platform is not built yet\n");
    return nullptr;
}

}  // namespace zarvo::platform
