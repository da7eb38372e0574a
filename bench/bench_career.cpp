// One whole career played headless, as zarvo-sim plays a thousand of them: the screens on the
// fake platform, every race ridden by the scripted rider, nothing composed or shown.
#include <benchmark/benchmark.h>

#include "sim/career_sim.hpp"

namespace {

void BM_HeadlessCareer(benchmark::State& state) {
    zarvo::sim::HeadlessGame game(ZARVO_DATA_DIR "Data");
    if (!game.Started()) {
        state.SkipWithError("the headless game did not start");
        return;
    }
    // 中距離路線 at the middle difficulty, the five horses in turn; careers from one seed, so
    // every run plays the same ones.
    const zarvo::sim::Settings settings{1, 1, -1, 1};
    zarvo::sim::Tally tally;
    long k = 0;
    for (auto _ : state) game.PlayCareer(settings, k++ % 20, tally);
    long races = 0;
    for (const auto& race : tally.races) races += race.ridden;
    state.counters["races"] =
        benchmark::Counter(static_cast<double>(races), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeadlessCareer)->Unit(benchmark::kMillisecond);

}  // namespace
