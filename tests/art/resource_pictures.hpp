// The built-in pictures, loaded once the way start-up loads them, and small helpers for
// looking at them.
#pragma once

#include <utility>
#include <vector>

#include "platform/fake_platform.hpp"
#include "present/resources.hpp"
#include "present/window.hpp"

namespace zarvo::test {

struct ResourcePictures {
    ResourcePictures() { present::LoadResourcePictures(window); }
    platform::FakePlatform platform;
    present::Window window{platform};
};

// The pixels a flood fill bounded by black reaches from (x, y), as the tutorial pours it.
std::vector<std::pair<int, int>> FloodRegion(const present::Surface& picture, int x, int y);

// How many 4-connected pieces the true cells form.
int CountPieces(const std::vector<std::vector<bool>>& opaque);

}  // namespace zarvo::test
