// Start-up: its phases on the fake platform, and in a real window the game's whole process to
// a drawn title against a plain SDL program's to its first frame (a 640 x 480 window without
// GL and an audio device, as the game has). The real-window pair needs a display and skips
// without one; sound goes wherever SDL_AUDIODRIVER says (dummy: no sound card needed, mixing
// at the real rate).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/load_game_data.hpp"
#include "app/shutdown.hpp"
#include "core/game.hpp"
#include "core/texts.hpp"
#include "game_process.hpp"
#include "platform/fake_platform.hpp"
#include "platform/sdl/display_probe.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "present/resources.hpp"
#include "scratch_game_folder.hpp"

namespace {

using zarvo::bench::EnvironmentWith;
using zarvo::bench::OwnFolder;
using zarvo::bench::WarmMusicCache;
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

// Both start-ups are whole processes, started by us and timed from the spawn to their first
// frame on the screen: the plain SDL program's black frame, the game's drawn title. Each tells
// us through a pipe (ZARVO_SHOWN_FD) and is then killed: closing is no part of starting.
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Xvfb now and then refuses a connection made just after another one closed (about one in
// fifteen here, plain XOpenDisplay alike): such an attempt is made again, not counted.
constexpr int kAttempts = 5;
constexpr int kShownFd = 9;

// Seconds from the spawn to the byte on the pipe; nothing when the program ended without
// showing anything (no display, or a refused connection) or took longer than 30 s.
std::optional<double> SecondsToShown(const std::string& program, std::vector<std::string> args,
                                     std::vector<std::string> env) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    if (fds[1] == kShownFd || fds[0] == kShownFd) {  // dup2 onto itself would keep O_CLOEXEC
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    env.push_back("ZARVO_SHOWN_FD=" + std::to_string(kShownFd));
    const zarvo::bench::SpawnLists lists(program, std::move(args), std::move(env));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kShownFd);
    pid_t pid = -1;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, lists.Argv(), lists.Envp());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::optional<double> took;
    if (spawned == 0) {
        pollfd wait{fds[0], POLLIN, 0};
        char byte = 0;
        if (poll(&wait, 1, 30000) == 1 && read(fds[0], &byte, 1) == 1) took = Seconds(Clock::now() - start);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(fds[0]);
    return took;
}

void TimeWholeProcess(benchmark::State& state, const std::string& program,
                      const std::vector<std::string>& args, const std::vector<std::string>& env) {
    for (auto _ : state) {
        std::optional<double> took;
        for (int attempt = 0; attempt < kAttempts && !took; ++attempt)
            took = SecondsToShown(program, args, env);
        if (!took) {
            state.SkipWithError(("nothing shown by " + program).c_str());
            return;
        }
        state.SetIterationTime(*took);
    }
}

// The plain SDL program (src/platform/sdl/plain/plain_sdl_program.cpp).
void BM_StartUpPlainSdlProgram(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    TimeWholeProcess(state, OwnFolder() + "zarvo-plain-sdl", {}, EnvironmentWith({}));
}
BENCHMARK(BM_StartUpPlainSdlProgram)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The game as a player starts it, in a folder of its own (its save file there, so the title
// comes, its settings, instance lock and music cache too), the music already rendered.
void BM_StartUpToDrawnTitle(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    zarvo::bench::ScratchGameFolder folder;
    std::error_code error;
    std::filesystem::copy_file(OwnFolder() + "zarvo", folder.Path() + "zarvo", error);
    if (folder.Path().empty() || error) {
        state.SkipWithError("cannot make a game folder");
        return;
    }
    const std::vector<std::string> args{"--window", "--scale", "1"};
    const std::vector<std::string> env =
        EnvironmentWith({"XDG_RUNTIME_DIR=" + folder.Path(), "XDG_CONFIG_HOME=" + folder.Path(),
                         "XDG_CACHE_HOME=" + folder.Path() + "cache"});
    if (!WarmMusicCache(folder.Path() + "zarvo", args, env, folder.Path() + "cache/zarvo")) {
        state.SkipWithError("the title's music was not rendered");
        return;
    }
    TimeWholeProcess(state, folder.Path() + "zarvo", args, env);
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
    // Two frames in turn, each differing from the last in every pixel: a whole frame is sent.
    const std::vector<std::uint32_t> frames[] = {std::vector<std::uint32_t>(640 * 480, 0x336699),
                                                 std::vector<std::uint32_t>(640 * 480, 0x996633)};
    std::uint32_t n = 0;
    for (auto _ : state) platform->Present(frames[n++ % 2].data(), {});
    state.counters["scale"] = zarvo::platform::DesktopScale();
    state.counters["server_scales"] = zarvo::platform::ServerScalesImage() ? 1 : 0;
}
BENCHMARK(BM_PresentFullScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
