// One whole career headless, as zarvo-sim plays a thousand of them: the race model alone,
// every race ridden by the scripted rider's strategy, no game and no window.
#include <benchmark/benchmark.h>

#include "sim/model_career.hpp"

namespace {

void BM_HeadlessCareer(benchmark::State& state) {
    zarvo::sim::ModelCareers careers;
    // 中距離路線 at the middle difficulty, the five horses in turn; careers from one seed, so
    // every run plays the same ones.
    const zarvo::sim::Settings settings{1, 1, -1, 1};
    zarvo::sim::Tally tally;
    long k = 0;
    for (auto _ : state) careers.PlayCareer(settings, k++ % 20, tally);
    long races = 0;
    for (const auto& race : tally.races) races += race.ridden;
    state.counters["races"] =
        benchmark::Counter(static_cast<double>(races), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeadlessCareer)->Unit(benchmark::kMillisecond);

}  // namespace
