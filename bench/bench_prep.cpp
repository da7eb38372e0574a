// Race preparation: composing the runner sheet, assembling a field, building and animating the
// race card. Compare with BM_FrameCopy, one plain 640 x 480 frame copy.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/load_game_data.hpp"
#include "core/event_loop.hpp"
#include "core/game.hpp"
#include "core/race_field.hpp"
#include "platform/fake_platform.hpp"
#include "prep/field_assembly.hpp"
#include "prep/runner_sprites.hpp"
#include "present/primitives.hpp"
#include "present/resources.hpp"
#include "screens/screens.hpp"

namespace {

using zarvo::Game;

// A started game without the title: art, surfaces and the built-in tables, a career in
// scenario 2 on its second race (12 to 16 runners).
struct PrepGame {
    PrepGame() {
        platform.folder = ZARVO_DATA_DIR;  // the build folder, with its generated Data/
        game.state.AppPath = platform.folder;
        game.window.LoadFonts();
        zarvo::present::LoadResourcePictures(game.window);
        zarvo::data::LoadGameData(game);
        game.state.SelectedScenario = 2;
        game.state.SelectedHorse = 1;
        game.state.RaceIndex = 1;
    }
    zarvo::platform::FakePlatform platform;
    Game game{platform};
};

void BM_ComposeRunnerSprites16(benchmark::State& state) {
    PrepGame p;
    zarvo::race::Field& f = zarvo::race::FieldOf(p.game);
    for (int slot = 0; slot < 16; ++slot) {
        zarvo::data::HorseRecord& r = f.Runners[static_cast<std::size_t>(slot)];
        r.Coat = static_cast<std::uint8_t>(slot % 6);
        r.BodyColour = static_cast<std::uint8_t>(slot % 14);
        r.BodyPattern = static_cast<std::uint8_t>(slot);
        r.BodyPatternColour = 4;
        r.SleeveColour = 2;
        r.SleevePattern = static_cast<std::uint8_t>(slot % 3);
        r.SleevePatternColour = 3;
        // Every runner in full gear: the slowest case.
        r.HoodColour = static_cast<std::uint8_t>(slot % 14);
        r.NosebandColour = static_cast<std::uint8_t>((slot + 5) % 14);
    }
    for (auto _ : state) {
        zarvo::prep::ComposeRunnerSprites(p.game, 15);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComposeRunnerSprites16)->Unit(benchmark::kMicrosecond);

void BM_AssembleField(benchmark::State& state) {
    PrepGame p;
    for (auto _ : state) {
        zarvo::prep::AssembleField(p.game);
        benchmark::ClobberMemory();
    }
    state.counters["runners"] = zarvo::race::FieldOf(p.game).LastRunner + 1;
}
BENCHMARK(BM_AssembleField)->Unit(benchmark::kMicrosecond);

// The whole build, from the busy badge to the last refresh.
void BM_BuildRaceCard(benchmark::State& state) {
    PrepGame p;
    for (auto _ : state) {
        zarvo::ShowRaceCard(p.game);
        zarvo::FinishBuilding(p.game);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BuildRaceCard)->Unit(benchmark::kMicrosecond);

// One animated step of the card: the strip restored, every runner drawn, the row outlined.
void BM_RaceCardTick(benchmark::State& state) {
    PrepGame p;
    zarvo::ShowRaceCard(p.game);
    zarvo::FinishBuilding(p.game);
    for (auto _ : state) {
        p.platform.now += 81;
        zarvo::RaceCardTick(p.game);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RaceCardTick)->Unit(benchmark::kMicrosecond);

}  // namespace
