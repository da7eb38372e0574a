// The reference (one plain 640 x 480 frame copy) and the costs of drawing.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "app/load_game_data.hpp"
#include "core/event_loop.hpp"
#include "core/game.hpp"
#include "platform/fake_platform.hpp"
#include "present/primitives.hpp"
#include "present/resources.hpp"
#include "scratch_game_folder.hpp"
#include "screens/screens.hpp"

namespace {

void BM_FrameCopy(benchmark::State& state) {
    std::vector<std::uint32_t> from(640 * 480, 0x123456);
    // Filled with zeros here, so the destination's pages are already touched before the timing
    // starts.
    std::vector<std::uint32_t> to(640 * 480);
    for (auto _ : state) {
        // 640 * 480 pixels of 4 bytes, 1,228,800 bytes a pass.
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        // The pointer escapes here and the clobber then counts its memory as read; without the
        // pair the compiler could drop the copy.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameCopy);

void BM_PrintOutlined24(benchmark::State& state) {
    zarvo::platform::FakePlatform platform;
    zarvo::present::Window window(platform);
    // Loaded once, outside the loop, so that a pass times only the drawing of the text.
    window.LoadFonts();
    for (auto _ : state) {
        zarvo::present::PrintOutlined(window, "クリア条件：一着でクリア", 24, 0xFFFFFF, 20, 200);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PrintOutlined24);

void BM_MaskedDrawSprite(benchmark::State& state) {
    zarvo::present::Surface target(640, 480, 0x336633);
    zarvo::present::Surface picture(42, 32, 0x804000);
    zarvo::present::Surface mask(42, 32, 0x000000);
    for (auto _ : state) {
        // 42 x 32 is 1,344 pixels; placed at 300, 200 the sprite ends at 342, 232, well inside the
        // target, so no edge cuts it.
        zarvo::present::MaskedDraw(target, 300, 200, 42, 32, picture, 0, 0, mask, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MaskedDrawSprite);

void BM_BuildTitleScreen(benchmark::State& state) {
    // Declared first and so destroyed last: the folder outlives the platform and the game that
    // hold its path.
    zarvo::bench::ScratchGameFolder folder;  // with a save file: no first-run window
    zarvo::platform::FakePlatform platform;
    platform.folder = folder.Path();
    zarvo::Game game(platform);
    game.state.AppPath = platform.folder;
    game.saveFolder = platform.folder;
    game.window.LoadFonts();
    zarvo::present::LoadResourcePictures(game.window);
    zarvo::data::LoadGameData(game);
    for (auto _ : state) {
        // Both calls are timed, and every pass builds the title again in the same game.
        zarvo::ShowTitle(game);
        zarvo::FinishBuilding(game);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BuildTitleScreen);

}  // namespace
