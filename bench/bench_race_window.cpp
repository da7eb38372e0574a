// A race as the player has it, in the real window at a scale forced by the window's size, 1, 2
// and 3 in one run (scripts/bench.sh gives it a 2560 x 1440 desktop): a 16-runner tick drawn and
// the part of the frame it changed sent, ten ticks a second as the race runs. The CPU time is
// our process's own per tick; between ticks the X server scales and shows the frame, as it does
// in play. What the server spends is counted too (server_cpu_us a tick) when ZARVO_X_SERVER_PID
// names its process, as scripts/bench.sh does: a larger desktop costs the player both.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "core/game.hpp"
#include "core/race_field.hpp"
#include "core/ride_command.hpp"
#include "platform/sdl/display_probe.hpp"
#include "race/race_tick.hpp"
#include "race_setup.hpp"
#include "window_at_scale.hpp"

namespace {

// Urging every tick, held straight: the pointer is not the benchmark's to move.
class SteadyRider : public zarvo::RideInput {
  public:
    void Start(zarvo::Game&) override {}
    void ButtonReleased(int) override {}
    zarvo::RideCommand Next(zarvo::Game&) override { return {.urge = true}; }
};

// Nanoseconds the process has run on a CPU, all its threads; nothing when it cannot be read.
std::optional<double> ProcessRunNs(const char* pid) {
    std::error_code error;
    const std::filesystem::path tasks = std::filesystem::path("/proc") / pid / "task";
    double total = 0;
    bool any = false;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "schedstat");
        double ns = 0;
        if (in >> ns) {
            total += ns;
            any = true;
        }
    }
    if (error || !any) return std::nullopt;
    return total;
}

void BM_RaceTickInWindowAtScale(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    auto platform = zarvo::bench::WindowAtScale(state, scale);
    if (!platform) return;
    zarvo::Game game(*platform);
    zarvo::bench::SetUpLongRace(game, ZARVO_DATA_DIR);
    SteadyRider rider;
    game.rideInput = &rider;
    zarvo::race::Field& f = zarvo::race::FieldOf(game);
    const zarvo::race::Field start = f;
    f.CourseSection = 1;
    game.window.Refresh();

    constexpr auto kTick = std::chrono::milliseconds(zarvo::race::kRaceTickMs);
    const char* server = std::getenv("ZARVO_X_SERVER_PID");
    const std::optional<double> serverBefore = server != nullptr ? ProcessRunNs(server) : std::nullopt;
    auto due = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const int steering = zarvo::race::RunField(game, game.Rider().Next(game));
        zarvo::race::DrawRaceTick(game, steering);
        zarvo::race::PlaceFinishers(f);
        game.window.RefreshChanged();
        if (f.FinishedCount > f.LastRunner) f = start;  // the race again from the gate
        due += kTick;
        std::this_thread::sleep_until(due);
    }
    // The last frame's work is the server's too: it is done by the time the tick has slept.
    const std::optional<double> serverAfter = server != nullptr ? ProcessRunNs(server) : std::nullopt;
    if (serverBefore && serverAfter) {
        state.counters["server_cpu_us"] =
            benchmark::Counter((*serverAfter - *serverBefore) / 1000, benchmark::Counter::kAvgIterations);
    }
    state.counters["scale"] = scale;
    state.counters["server_scales"] = zarvo::platform::ServerScalesImage() ? 1 : 0;
}
// Eighty ticks, eight seconds, a scale.
BENCHMARK(BM_RaceTickInWindowAtScale)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(80);

}  // namespace
