// One frame handed to the real window at a scale forced by the window's size, 1, 2 and 3 in one
// run on one desktop big enough for 3 (scripts/bench.sh gives it 2560 x 1440): the window is
// scaled and sent to the X server the same way a full-screen one is, so each scaled figure is
// judged against the unscaled one of the same run, on the same machine in the same moment.
// As there, the CPU time is our process's own.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/sdl/display_probe.hpp"
#include "window_at_scale.hpp"

namespace {

void BM_PresentAtScale(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    auto platform = zarvo::bench::WindowAtScale(state, scale);
    if (!platform) return;
    std::vector<std::uint32_t> frame(640 * 480, 0x336699);
    std::uint32_t n = 0;
    for (auto _ : state) {
        frame[(n++ * 7919) % frame.size()] ^= 0xFFFFFF;  // a frame that differs from the last
        platform->Present(frame.data(), {});
    }
    state.counters["scale"] = scale;
    state.counters["server_scales"] = zarvo::platform::ServerScalesImage() ? 1 : 0;
}
BENCHMARK(BM_PresentAtScale)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
