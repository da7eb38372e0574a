// A race as the player has it, in the real window at a scale forced by the window's size, 1, 2
// and 3 in one run (scripts/bench.sh gives it a 2560 x 1440 desktop): a 16-runner tick drawn and
// the part of the frame it changed sent, ten ticks a second as the race runs. The CPU time is
// our process's own per tick; between ticks the X server scales and shows the frame, as it does
// in play. What the server spends is counted too (server_cpu_us a tick) when ZARVO_X_SERVER_PID
// names its process, as scripts/bench.sh does: a larger desktop costs the player both.
//
// Then, watched from outside as whole processes with the pointer moving, the game in a race
// and a plain SDL program drawing as often: how often each wakes (context switches of all its
// threads a second) and how much it allocates a tick, SDL's and Xlib's allocations with ours.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/game.hpp"
#include "core/race_field.hpp"
#include "core/ride_command.hpp"
#include "game_process.hpp"
#include "platform/sdl/display_probe.hpp"
#include "pointer_mover.hpp"
#include "race/race_tick.hpp"
#include "race_setup.hpp"
#include "scratch_game_folder.hpp"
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

// Context switches, voluntary or not, of all the process's threads so far; nothing when its
// tasks cannot be read.
std::optional<double> ContextSwitches(pid_t pid) {
    std::error_code error;
    const std::filesystem::path tasks = std::filesystem::path("/proc") / std::to_string(pid) / "task";
    double total = 0;
    bool any = false;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "status");
        std::string line;
        while (std::getline(in, line)) {
            if (!line.starts_with("voluntary_ctxt_switches:") &&
                !line.starts_with("nonvoluntary_ctxt_switches:"))
                continue;
            total += std::stod(line.substr(line.find(':') + 1));
            any = true;
        }
    }
    if (error || !any) return std::nullopt;
    return total;
}

struct Watched {
    double seconds = 0;
    double wakeUpsPerSecond = 0;
    double allocationsPerTick = 0;  // a tick being the race's 100 ms
};

constexpr int kShownFd = 9;
constexpr int kCounterFd = 10;

// Starts `program` with the allocation counter preloaded, waits for its byte on ZARVO_SHOWN_FD,
// lets it settle with the pointer moving, then counts for five seconds. Nothing, `why` said,
// when it could not be watched.
std::optional<Watched> WatchWithPointerMoving(const std::string& program, std::vector<std::string> args,
                                              std::vector<std::string> env, std::string& why) {
    const int counterFd = memfd_create("zarvo-allocations", MFD_CLOEXEC);
    if (counterFd < 0 || ftruncate(counterFd, sizeof(std::uint64_t)) != 0) {
        why = "no shared memory for the allocation counter";
        if (counterFd >= 0) close(counterFd);
        return std::nullopt;
    }
    void* word = mmap(nullptr, sizeof(std::uint64_t), PROT_READ, MAP_SHARED, counterFd, 0);
    int fds[2] = {-1, -1};
    if (word == MAP_FAILED || pipe2(fds, O_CLOEXEC) != 0 || fds[0] >= kShownFd || fds[1] >= kShownFd ||
        counterFd >= kShownFd) {  // dup2 onto itself would keep O_CLOEXEC
        why = "no pipe or counter for the program";
        if (word != MAP_FAILED) munmap(word, sizeof(std::uint64_t));
        for (const int fd : {fds[0], fds[1], counterFd})
            if (fd >= 0) close(fd);
        return std::nullopt;
    }
    const auto* allocations = static_cast<const std::atomic<std::uint64_t>*>(word);
    env.push_back("ZARVO_SHOWN_FD=" + std::to_string(kShownFd));
    env.push_back("ZARVO_ALLOCATION_COUNTER_FD=" + std::to_string(kCounterFd));
    env.push_back("LD_PRELOAD=" + zarvo::bench::OwnFolder() + "libzarvo-count-alloc.so");
    const zarvo::bench::SpawnLists lists(program, std::move(args), std::move(env));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kShownFd);
    posix_spawn_file_actions_adddup2(&actions, counterFd, kCounterFd);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, lists.Argv(), lists.Envp());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    close(counterFd);

    std::optional<Watched> watched;
    pollfd shown{fds[0], POLLIN, 0};
    char byte = 0;
    if (spawned != 0) {
        why = "cannot start " + program;
    } else if (poll(&shown, 1, 30000) != 1 || read(fds[0], &byte, 1) != 1) {
        why = "nothing shown by " + program;
    } else {
        zarvo::bench::PointerMover mover;
        // The race's "Ready!" lasts 1.5 s; the pointer is captured once the window has the focus.
        std::this_thread::sleep_for(std::chrono::seconds(4));
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        const std::optional<double> switchesBefore = ContextSwitches(pid);
        const double allocationsBefore = static_cast<double>(allocations->load());
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const std::optional<double> switchesAfter = ContextSwitches(pid);
        const double allocationsAfter = static_cast<double>(allocations->load());
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!mover.Moving()) {
            why = "the pointer cannot be moved (no XTest)";
        } else if (!switchesBefore || !switchesAfter) {
            why = "the program's threads cannot be read";
        } else if (allocationsBefore == 0) {
            why = "the allocation counter was not loaded";
        } else {
            watched =
                Watched{seconds, (*switchesAfter - *switchesBefore) / seconds,
                        (allocationsAfter - allocationsBefore) / (seconds * 1000 / zarvo::race::kRaceTickMs)};
        }
    }
    if (spawned == 0) {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(fds[0]);
    munmap(word, sizeof(std::uint64_t));
    return watched;
}

void ReportWatched(benchmark::State& state, const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& env) {
    for (auto _ : state) {
        std::string why;
        const std::optional<Watched> watched = WatchWithPointerMoving(program, args, env, why);
        if (!watched) {
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(watched->seconds);
        state.counters["wakeups_per_s"] = watched->wakeUpsPerSecond;
        state.counters["allocs_per_tick"] = watched->allocationsPerTick;
    }
}

bool HaveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") != nullptr) return true;
    state.SkipWithError("no X display");  // the pointer is moved through XTest
    return false;
}

// The game in the 3200 m race, ridden with the live mouse in a 640 x 480 window, its sound on
// and its music cached, as a player has it from the second start on (zarvo-bench-ride, built
// from bench/ride/: the game's own start-up, then the race).
void BM_RaceWakeUpsPointerMoving(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    zarvo::bench::ScratchGameFolder folder;
    const std::string own = zarvo::bench::OwnFolder();
    std::error_code error;
    for (const char* program : {"zarvo", "zarvo-bench-ride"}) {
        if (!error) std::filesystem::copy_file(own + program, folder.Path() + program, error);
    }
    if (folder.Path().empty() || error) {
        state.SkipWithError("cannot make a game folder");
        return;
    }
    const std::vector<std::string> args{"--window", "--scale", "1"};
    const std::vector<std::string> env =
        zarvo::bench::EnvironmentWith({"XDG_RUNTIME_DIR=" + folder.Path(), "XDG_CONFIG_HOME=" + folder.Path(),
                                       "XDG_CACHE_HOME=" + folder.Path() + "cache"});
    if (!zarvo::bench::WarmMusicCache(folder.Path() + "zarvo", args, env, folder.Path() + "cache/zarvo")) {
        state.SkipWithError("the title's music was not rendered");
        return;
    }
    ReportWatched(state, folder.Path() + "zarvo-bench-ride", args, env);
}
BENCHMARK(BM_RaceWakeUpsPointerMoving)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The plain SDL program (src/platform/sdl/plain/), a 640 x 480 window and an audio device,
// drawing a frame every 100 ms and reading its events.
void BM_PlainSdlWakeUpsPointerMoving(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    ReportWatched(state, zarvo::bench::OwnFolder() + "zarvo-plain-sdl", {"--frames"},
                  zarvo::bench::EnvironmentWith({}));
}
BENCHMARK(BM_PlainSdlWakeUpsPointerMoving)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
