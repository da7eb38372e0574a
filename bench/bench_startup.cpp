// Start-up: its phases on the fake platform, and in a real window the whole way to a drawn
// title against a trivial SDL program that opens a 640 x 480 window (the least any game
// pays). The real-window pair needs a display and skips without one; sound goes wherever
// SDL_AUDIODRIVER says (dummy: no sound card needed, mixing at the real rate).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/load_game_data.hpp"
#include "app/shutdown.hpp"
#include "core/game.hpp"
#include "core/texts.hpp"
#include "platform/fake_platform.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "platform/sdl/trivial_window.hpp"
#include "present/resources.hpp"
#include "scratch_game_folder.hpp"

namespace {

using zarvo::platform::Platform;

void BM_StartUpFonts(benchmark::State& state) {
    zarvo::platform::FakePlatform platform;
    for (auto _ : state) {
        zarvo::present::Window window(platform);
        benchmark::DoNotOptimize(window.LoadFonts());
    }
}
BENCHMARK(BM_StartUpFonts)->Unit(benchmark::kMillisecond);

void BM_StartUpResourcePictures(benchmark::State& state) {
    zarvo::platform::FakePlatform platform;
    zarvo::present::Window window(platform);
    for (auto _ : state) {
        zarvo::present::LoadResourcePictures(window);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StartUpResourcePictures)->Unit(benchmark::kMillisecond);

void BM_StartUpGameData(benchmark::State& state) {
    zarvo::platform::FakePlatform platform;
    zarvo::Game game(platform);
    for (auto _ : state) {
        zarvo::data::LoadGameData(game);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StartUpGameData)->Unit(benchmark::kMillisecond);

// Everything from the instance lock to the drawn title, on the fake platform; in Japanese and,
// reading its catalogue too, in English.
void StartUpFakeIn(benchmark::State& state, const char* language) {
    zarvo::bench::ScratchGameFolder folder;
    const char* argv[] = {"zarvo", "--language", language};
    for (auto _ : state) {
        zarvo::platform::FakePlatform platform;
        platform.folder = folder.Path();
        auto game = std::make_unique<zarvo::Game>(platform);
        game->commandLine = zarvo::ParseCommandLine(3, argv);
        int exitCode = 0;
        benchmark::DoNotOptimize(zarvo::StartUp(*game, exitCode));
        if (game->texts.code != language) {
            state.SkipWithError("the catalogue could not be read");
            return;
        }
    }
}

void BM_StartUpFake(benchmark::State& state) {
    StartUpFakeIn(state, "ja");
}
BENCHMARK(BM_StartUpFake)->Unit(benchmark::kMillisecond);

void BM_StartUpFakeEnglish(benchmark::State& state) {
    StartUpFakeIn(state, "en");
}
BENCHMARK(BM_StartUpFakeEnglish)->Unit(benchmark::kMillisecond);

bool HaveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) return true;
    state.SkipWithError("no display");
    return false;
}

// Both start-ups are timed to their first frame on the screen. What closing costs after that is
// no part of starting (for the game it is mostly the sound device: the music's fade-out and
// SDL's audio thread winding down), so it is left out of both and shown as a counter.
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Xvfb now and then refuses a connection made just after another one closed (about one in
// fifteen here, plain XOpenDisplay alike): such an attempt is made again, not counted.
constexpr int kAttempts = 5;

// The trivial program (see trivial_window.hpp).
void BM_StartUpTrivialSdlWindow(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    double closing = 0;
    for (auto _ : state) {
        Clock::time_point start;
        Clock::time_point shown;
        bool ok = false;
        for (int attempt = 0; attempt < kAttempts && !ok; ++attempt) {
            start = Clock::now();
            shown = start;
            ok = zarvo::platform::ShowTrivialWindow([&shown] { shown = Clock::now(); });
        }
        if (!ok) {
            state.SkipWithError("SDL cannot open a window");
            return;
        }
        closing += Seconds(Clock::now() - shown);
        state.SetIterationTime(Seconds(shown - start));
    }
    state.counters["closing_ms"] = benchmark::Counter(closing * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartUpTrivialSdlWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The real platform in a folder of our own: no lock shared with a game that may be running.
class BenchPlatform final : public Platform {
  public:
    BenchPlatform(std::unique_ptr<Platform> real, std::string folder)
        : real_(std::move(real)), folder_(std::move(folder)) {}
    std::uint32_t TickCount() override { return real_->TickCount(); }
    bool WaitEvent(zarvo::platform::InputEvent& e, std::uint32_t ms) override {
        return real_->WaitEvent(e, ms);
    }
    void ShowWindow(bool fullscreen, int scale) override { real_->ShowWindow(fullscreen, scale); }
    void SetFullscreen(bool fullscreen) override { real_->SetFullscreen(fullscreen); }
    bool Fullscreen() override { return real_->Fullscreen(); }
    bool MakeTopMost() override { return real_->MakeTopMost(); }
    void SetWindowIcon(int side, const std::uint32_t* argb) override { real_->SetWindowIcon(side, argb); }
    void Present(const std::uint32_t* pixels, const zarvo::platform::ImageRect& changed) override {
        real_->Present(pixels, changed);
    }
    void CursorPosition(int& x, int& y) override { real_->CursorPosition(x, y); }
    void WarpCursor(int x, int y) override { real_->WarpCursor(x, y); }
    void SetCursorHidden(bool hidden) override { real_->SetCursorHidden(hidden); }
    bool AcquireInstanceLock(const std::string&) override { return true; }
    std::string ExecutableFolder() override { return folder_; }
    zarvo::platform::MusicDevice& Music() override { return real_->Music(); }
    zarvo::platform::WavePlayer& Waves() override { return real_->Waves(); }
    void SetSoundLevel(int percent) override { real_->SetSoundLevel(percent); }

  private:
    std::unique_ptr<Platform> real_;
    std::string folder_;
};

// The game's own start-up, from SDL's start to the title drawn in its window, music included.
void BM_StartUpToDrawnTitle(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    zarvo::bench::ScratchGameFolder folder;
    double closing = 0;
    for (auto _ : state) {
        Clock::time_point start;
        std::unique_ptr<Platform> real;
        for (int attempt = 0; attempt < kAttempts && !real; ++attempt) {
            start = Clock::now();
            real = zarvo::platform::CreateSdlPlatform();
        }
        if (!real) {
            state.SkipWithError("SDL cannot start");
            return;
        }
        auto platform = std::make_unique<BenchPlatform>(std::move(real), folder.Path());
        auto game = std::make_unique<zarvo::Game>(*platform);
        int exitCode = 0;
        benchmark::DoNotOptimize(zarvo::StartUp(*game, exitCode));
        const Clock::time_point shown = Clock::now();
        game.reset();
        platform.reset();
        closing += Seconds(Clock::now() - shown);
        state.SetIterationTime(Seconds(shown - start));
    }
    state.counters["closing_ms"] = benchmark::Counter(closing * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartUpToDrawnTitle)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// One frame handed to the real window, full screen on the desktop as it is (the image scaled
// by the largest whole factor that fits): run on desktops of 640 x 480, 1280 x 960 and
// 1920 x 1440 for the factors 1, 2 and 3 (scripts/bench.sh does). The CPU time is our
// process's own; where the X server scales (server_scales 1) its work is not counted, and each
// frame waits for it as the game does.
void BM_PresentFullScreen(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    auto platform = zarvo::platform::CreateSdlPlatform();
    if (!platform) {
        state.SkipWithError("SDL cannot start");
        return;
    }
    platform->ShowWindow(true, 0);
    std::vector<std::uint32_t> frame(640 * 480, 0x336699);
    std::uint32_t n = 0;
    for (auto _ : state) {
        frame[(n++ * 7919) % frame.size()] ^= 0xFFFFFF;  // a frame that differs from the last
        platform->Present(frame.data(), {});
    }
    state.counters["scale"] = zarvo::platform::DesktopScale();
    state.counters["server_scales"] = zarvo::platform::ServerScalesImage() ? 1 : 0;
}
BENCHMARK(BM_PresentFullScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
