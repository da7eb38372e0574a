// The race: one tick of a 16-runner field in the scrolling and in the finish view (simulation
// and drawing, without handing the frame to the platform), and a whole 3200 m race simulated
// without drawing; the replay's start and the ride analysis of that race; the ghost's share of
// a tick. Compare with BM_FrameCopy, one plain 640 x 480 frame copy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/game.hpp"
#include "core/race_field.hpp"
#include "core/texts.hpp"
#include "platform/fake_platform.hpp"
#include "race/ghost.hpp"
#include "race/race_layout.hpp"
#include "race/race_replay.hpp"
#include "race/race_tick.hpp"
#include "race/replay_shelf.hpp"
#include "race_setup.hpp"
#include "scratch_game_folder.hpp"

namespace {

using zarvo::Game;
using zarvo::GameState;

struct RaceGame {
    explicit RaceGame(const char* language = "ja") {
        platform.folder = ZARVO_DATA_DIR;
        zarvo::bench::SetUpLongRace(game, platform.folder);
        game.settings.language = language;
        zarvo::StartLanguage(game);
        platform.warps.reserve(1 << 20);
    }
    // Every runner `behind` metres short of `at`, in its own lane, the player among them.
    void Place(int at) {
        zarvo::race::Field& f = zarvo::race::FieldOf(game);
        for (int i = 0; i <= f.LastRunner; ++i) {
            f.DistanceRun[i] = at - 3 * i;
            f.Lane[i] = 10 * i;
        }
        f.Leader = 0;
    }
    // The player's pointer moves every tick: strong urging, held straight.
    void Tick() {
        platform.cursorY = platform.cursorY == 240 ? 260 : 240;
        const int steering = zarvo::race::RunField(game, game.Rider().Next(game));
        zarvo::race::DrawRaceTick(game, steering);
        zarvo::race::PlaceFinishers(zarvo::race::FieldOf(game));
    }
    zarvo::platform::FakePlatform platform;
    Game game{platform};
};

void RaceTickIn(benchmark::State& state, int from, int until, const char* language = "ja") {
    RaceGame r(language);
    if (r.game.texts.code != language) {
        state.SkipWithError("the catalogue could not be read");
        return;
    }
    zarvo::race::Field& f = zarvo::race::FieldOf(r.game);
    f.CourseSection = 1;
    r.Place(from);
    for (auto _ : state) {
        r.Tick();
        // Back to the start of the stretch before anyone reaches the end of it.
        if (f.DistanceRun[f.Leader] >= until) r.Place(from);
        benchmark::ClobberMemory();
    }
}

void BM_RaceTick16Scrolling(benchmark::State& state) {
    RaceTickIn(state, 1000, 2600);
}
BENCHMARK(BM_RaceTick16Scrolling)->Unit(benchmark::kMicrosecond);

// The same in English: the texts drawn each tick are looked up in the catalogue.
void BM_RaceTick16ScrollingEnglish(benchmark::State& state) {
    RaceTickIn(state, 1000, 2600, "en");
}
BENCHMARK(BM_RaceTick16ScrollingEnglish)->Unit(benchmark::kMicrosecond);

void BM_RaceTick16Finish(benchmark::State& state) {
    RaceTickIn(state, 3200 - 470, 3200 - 10);
}
BENCHMARK(BM_RaceTick16Finish)->Unit(benchmark::kMicrosecond);

// From the gate to the last runner home, the field only: no drawing.
void BM_WholeRace3200Headless(benchmark::State& state) {
    RaceGame r;
    zarvo::race::Field& f = zarvo::race::FieldOf(r.game);
    const zarvo::race::Field start = f;
    long ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f = start;
        state.ResumeTiming();
        while (f.FinishedCount <= f.LastRunner) {
            r.platform.cursorY = r.platform.cursorY == 240 ? 260 : 240;
            zarvo::race::RunField(r.game, r.game.Rider().Next(r.game));
            zarvo::race::PlaceFinishers(f);
            ++ticks;
        }
        benchmark::ClobberMemory();
    }
    state.counters["ticks"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeRace3200Headless)->Unit(benchmark::kMicrosecond);

// The 3200 m race run and recorded to the line, its result screen kept: R's starting point.
struct RecordedRace : RaceGame {
    RecordedRace() {
        GameState& s = game.state;
        zarvo::race::BeginRecording(game);
        zarvo::bench::RideRecordedToTheLine(game, platform);
        s.ScreenMode = zarvo::ScreenMode::Result;
        zarvo::race::KeepResultScreen(game);
    }
};

// R on the result screen: the race screen rebuilt in the gate, the first frame of the replay.
void BM_ReplayStart3200(benchmark::State& state) {
    RecordedRace r;
    for (auto _ : state) {
        zarvo::race::StartReplay(r.game);
        state.PauseTiming();
        zarvo::race::BackToResult(r.game);
        state.ResumeTiming();
    }
    state.counters["ticks"] = static_cast<double>(zarvo::race::Keeper(r.game).data.commands.size());
}
BENCHMARK(BM_ReplayStart3200)->Unit(benchmark::kMicrosecond);

// A on the result screen: the race run again unseen and measured, and the page drawn.
void BM_RideAnalysis3200(benchmark::State& state) {
    RecordedRace r;
    for (auto _ : state) {
        zarvo::race::ShowRideAnalysis(r.game);
        state.PauseTiming();
        zarvo::race::BackToResult(r.game);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RideAnalysis3200)->Unit(benchmark::kMicrosecond);

// ← and → in a replay: the 3200 m race run again unseen from its start to its last tick but
// one, and that tick drawn.
void BM_ReplaySeekToTheEnd3200(benchmark::State& state) {
    RecordedRace r;
    zarvo::race::StartReplay(r.game);
    const std::size_t last = zarvo::race::Keeper(r.game).data.commands.size() - 1;
    for (auto _ : state) {
        zarvo::race::SeekReplay(r.game, last);
        state.PauseTiming();
        zarvo::race::SeekReplay(r.game, 0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReplaySeekToTheEnd3200)->Unit(benchmark::kMicrosecond);

// R on the title with a full shelf: fifty kept 3200 m rides read, sorted and the first page drawn.
void BM_ShelfOpen50(benchmark::State& state) {
    RecordedRace r;
    zarvo::bench::ScratchGameFolder folder;
    const std::string replays = folder.Path() + "replays/";
    // The bench's field was not drawn by a race card: any generator with a state will do.
    zarvo::race::ReplayData ride = zarvo::race::Keeper(r.game).data;
    ride.fieldGenerator = ride.raceGenerator;
    std::filesystem::create_directories(replays);
    for (int k = 0; k < 50; ++k) {
        char name[64];
        std::snprintf(name, sizeof name, "20270101-00%02d00-01-s2r01.zrp", k);
        if (zarvo::race::WriteReplayFile(replays, name, ride) != 0) {
            state.SkipWithError("cannot write the rides");
            return;
        }
    }
    zarvo::race::Keeper(r.game).folder = replays;
    for (auto _ : state) zarvo::race::ShowShelf(r.game);
    state.counters["rides"] = static_cast<double>(zarvo::race::Keeper(r.game).shelf.rides.size());
    state.counters["unread"] = static_cast<double>(zarvo::race::Keeper(r.game).shelf.unread);
}
BENCHMARK(BM_ShelfOpen50)->Unit(benchmark::kMicrosecond);

// The ghost's share of a race tick: the kept 3200 m race stepped beside the live one on its
// own field, and its two faint marks drawn (the race's own tick not counted).
void BM_GhostTick3200(benchmark::State& state) {
    RecordedRace r;
    const zarvo::race::ReplayKeeper& kept = zarvo::race::Keeper(r.game);
    zarvo::race::Ghost& ghost = zarvo::race::GhostOf(r.game);
    ghost.on = true;
    ghost.run = {kept.start, kept.firstTick, r.game.state.Difficulty, kept.data.commands, 0};
    r.game.state.ScreenMode = zarvo::ScreenMode::Race;
    zarvo::race::StartGhost(r.game);
    // The live horse where the ghost is half way, so that the view shows it.
    zarvo::race::Field& live = zarvo::race::FieldOf(r.game);

    for (auto _ : state) {
        if (ghost.next >= ghost.run.commands.size()) {
            state.PauseTiming();
            zarvo::race::StartGhost(r.game);
            state.ResumeTiming();
        }
        zarvo::race::StepGhost(r.game);
        live.DistanceRun[live.PlayerSlot] = ghost.race.field.DistanceRun[ghost.race.field.PlayerSlot] - 20;
        zarvo::race::DrawGhostInView(r.game, live, false);
        zarvo::race::DrawGhostOnMap(r.game, r.game.window.picMAP.Image());
        benchmark::ClobberMemory();
    }
    state.counters["ticks"] = static_cast<double>(ghost.run.commands.size());
}
BENCHMARK(BM_GhostTick3200)->Unit(benchmark::kMicrosecond);

}  // namespace
