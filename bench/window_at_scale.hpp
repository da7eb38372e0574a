// The real platform with its window shown at a scale forced by the window's size, for the
// benchmarks that compare scales within one run. Null, the benchmark skipped with the reason,
// without a display or on a desktop too small for the scale.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/sdl/display_probe.hpp"
#include "platform/sdl/sdl_platform.hpp"

namespace zarvo::bench {

inline std::unique_ptr<platform::Platform> WindowAtScale(benchmark::State& state, int scale) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        state.SkipWithError("no display");
        return nullptr;
    }
    auto p = platform::CreateSdlPlatform();
    if (!p) {
        state.SkipWithError("SDL cannot start");
        return nullptr;
    }
    if (platform::DesktopScale() < scale) {
        state.SkipWithError("the desktop is too small for this scale");
        return nullptr;
    }
    p->ShowWindow(false, scale);
    return p;
}

}  // namespace zarvo::bench
