// --export of the longest race, 天皇賞（春） at 3200 m with sixteen runners: every tick drawn in
// a game of its own and encoded into the GIF, the file written. Compare with BM_FrameCopy.
#include <benchmark/benchmark.h>

#include <string>

#include "core/game.hpp"
#include "core/race_field.hpp"
#include "platform/fake_platform.hpp"
#include "race/race_replay.hpp"
#include "race/race_tick.hpp"
#include "race/race_view.hpp"
#include "race/replay_export.hpp"
#include "race_setup.hpp"
#include "scratch_game_folder.hpp"

namespace {

void BM_ExportGif3200(benchmark::State& state) {
    zarvo::platform::FakePlatform platform;
    platform.folder = ZARVO_DATA_DIR;
    zarvo::Game game{platform};
    zarvo::bench::SetUpLongRace(game, platform.folder);
    // Ridden and recorded to the line as the live race records it, the pointer moving.
    zarvo::race::BeginRecording(game);
    zarvo::race::DrawRaceScreen(game);  // its background's draw, as the race screen makes it
    zarvo::bench::RideRecordedToTheLine(game, platform);
    const zarvo::race::ReplayData ride = zarvo::race::Keeper(game).data;
    zarvo::bench::ScratchGameFolder folder;
    zarvo::race::ExportFigures figures;
    for (auto _ : state) {
        if (const std::string error =
                zarvo::race::ExportReplayBeside(game, ride, folder.Path() + "ride.gif", &figures);
            !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["ticks"] = static_cast<double>(figures.ticks);
    state.counters["frames"] = static_cast<double>(figures.frames);
    state.counters["bytes"] = static_cast<double>(figures.bytes);
    state.counters["same_end"] = figures.desynchronised ? 0 : 1;
}
BENCHMARK(BM_ExportGif3200)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
