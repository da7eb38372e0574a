// A race as the player has it, in the real window at a scale forced by the window's size, 1, 2
// and 3 in one run (scripts/bench.sh gives it a 2560 x 1440 desktop): a 16-runner tick drawn and
// the part of the frame it changed sent, ten ticks a second as the race runs. The CPU time is
// our process's own per tick; between ticks the X server scales and shows the frame, as it does
// in play, so a larger desktop costs what it costs the player.
#include <benchmark/benchmark.h>

#include <chrono>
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
    state.counters["scale"] = scale;
    state.counters["server_scales"] = zarvo::platform::ServerScalesImage() ? 1 : 0;
}
// Forty ticks, four seconds, a scale.
BENCHMARK(BM_RaceTickInWindowAtScale)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(40);

}  // namespace
