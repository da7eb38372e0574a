// The benchmark program. Besides Google Benchmark's own table it prints every figure as a
// ratio to BM_FrameCopy, one plain 640 x 480 frame copy measured in the same run: the machine's
// speed and load cancel out, so figures from different machines and days compare. Then the
// performance goals (README, "Performance"), each judged from this run's figures alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // In nanoseconds, whatever unit the benchmark reports in.
            const double toNs = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const double cpu = run.GetAdjustedCPUTime() * toNs;
            const double real = run.GetAdjustedRealTime() * toNs;
            // Mean over repetitions when there are some, the single run otherwise.
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "mean") continue;
            const std::string name = run.benchmark_name();
            if (name.rfind("BM_FrameCopy", 0) == 0) {
                frameCpu_ = cpu;
                frameReal_ = real;
            }
            results_.push_back({name, cpu, real});

            // For the goals: by function and arguments; a mean outweighs its repetitions.
            std::string key = run.run_name.function_name;
            if (!run.run_name.args.empty()) key += "/" + run.run_name.args;
            Figure& f = figures_[key];
            if (aggregate || !f.mean) {
                f = Figure{};
                f.cpu = cpu;
                f.real = real;
                f.mean = aggregate;
                if (auto it = run.counters.find("scale"); it != run.counters.end())
                    f.scale = static_cast<int>(it->second.value);
                if (auto it = run.counters.find("server_cpu_us"); it != run.counters.end()) {
                    f.serverCpu = it->second.value * 1000;
                    f.server = true;
                }
                if (auto it = run.counters.find("wakeups_per_s"); it != run.counters.end())
                    f.wakeUps = it->second.value;
                if (auto it = run.counters.find("allocs_per_tick"); it != run.counters.end())
                    f.allocations = it->second.value;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        if (frameCpu_ <= 0) return;
        std::printf("\nIn 640 x 480 frame copies (%.1f us each in this run):\n", frameCpu_ / 1000.0);
        std::printf("%-48s %12s %12s\n", "benchmark", "cpu", "wall");
        for (const Result& r : results_) {
            std::printf("%-48s %11.2fx %11.2fx\n", r.name.c_str(), r.cpu / frameCpu_, r.real / frameReal_);
        }
        PrintGoals();
    }

  private:
    struct Result {
        std::string name;
        double cpu;
        double real;
    };
    struct Figure {
        double cpu = 0;
        double real = 0;
        bool mean = false;
        int scale = 0;         // the "scale" counter of a present, 0 without one
        double serverCpu = 0;  // ns of the X server's CPU an iteration ("server_cpu_us")
        bool server = false;   // serverCpu measured
        // A program watched from outside, the pointer moving: its context switches a second
        // and its allocations a 100 ms tick ("wakeups_per_s", "allocs_per_tick").
        std::optional<double> wakeUps;
        std::optional<double> allocations;
    };

    const Figure* Find(const std::string& key) const {
        auto it = figures_.find(key);
        return it == figures_.end() ? nullptr : &it->second;
    }
    std::optional<double> FrameCopies(const std::string& key) const {
        const Figure* f = Find(key);
        if (f == nullptr) return std::nullopt;
        return f->cpu / frameCpu_;
    }
    const Figure* WindowRaceTick(int scale) const {
        for (const auto& [key, f] : figures_) {
            if (key.rfind("BM_RaceTickInWindowAtScale", 0) == 0 && f.cpu > 0 && f.scale == scale) return &f;
        }
        return nullptr;
    }
    // A race tick in the real window at `scale` against the same at 1, from one run, the game's
    // CPU and the X server's together: what a larger desktop costs the player. Not judged
    // without the server's share.
    std::optional<double> ScaledRaceTick(int scale) const {
        const Figure* one = WindowRaceTick(1);
        const Figure* at = WindowRaceTick(scale);
        if (one == nullptr || at == nullptr || !one->server || !at->server) return std::nullopt;
        return (at->cpu + at->serverCpu) / (one->cpu + one->serverCpu);
    }
    // The game's CPU for a race tick in the window at 1 against the same tick headless.
    std::optional<double> WindowedTick() const {
        const Figure* window = WindowRaceTick(1);
        const Figure* headless = Find("BM_RaceTick16Scrolling");
        if (window == nullptr || headless == nullptr || headless->cpu <= 0) return std::nullopt;
        return window->cpu / headless->cpu;
    }

    // The game in a race, watched from outside with the pointer moving.
    std::optional<double> RaceWakeUps() const {
        const Figure* f = Find("BM_RaceWakeUpsPointerMoving");
        return f != nullptr ? f->wakeUps : std::nullopt;
    }
    std::optional<double> RaceAllocations() const {
        const Figure* f = Find("BM_RaceWakeUpsPointerMoving");
        return f != nullptr ? f->allocations : std::nullopt;
    }

    // --export's goal is in seconds of CPU, whatever the frame copy costs.
    std::optional<double> ExportSeconds() const {
        const Figure* f = Find("BM_ExportGif3200");
        if (f == nullptr) return std::nullopt;
        return f->cpu / 1e9;
    }

    void PrintGoals() const {
        struct Goal {
            const char* what;
            std::optional<double> figure;
            double limit;
            const char* unit;
        };
        std::optional<double> tick;
        for (const char* key : {"BM_RaceTick16Scrolling", "BM_RaceTick16Finish"}) {
            if (auto f = FrameCopies(key)) tick = std::max(tick.value_or(0), *f);
        }
        std::optional<double> startUp;
        const Figure* game = Find("BM_StartUpToDrawnTitle");
        const Figure* plain = Find("BM_StartUpPlainSdlProgram");
        if (game != nullptr && plain != nullptr && plain->real > 0) startUp = game->real / plain->real;

        const Goal goals[] = {
            {"building the title screen", FrameCopies("BM_BuildTitleScreen"), 20, "frame copies"},
            {"building the race card", FrameCopies("BM_BuildRaceCard"), 20, "frame copies"},
            {"one whole career headless", FrameCopies("BM_HeadlessCareer"), 150, "frame copies"},
            {"a race tick, 16 runners (the dearer view)", tick, 2, "frame copies"},
            {"the ghost's share of a race tick", FrameCopies("BM_GhostTick3200"), 0.2, "frame copies"},
            {"start-up to a drawn title (wall time)", startUp, 1.5, "x the plain SDL program"},
            {"a race tick in the window at x 1", WindowedTick(), 3, "x the same headless"},
            {"a race tick and the X server at x 2", ScaledRaceTick(2), 1.5, "x the same at x 1"},
            {"a race tick and the X server at x 3", ScaledRaceTick(3), 1.3, "x the same at x 1"},
            {"exporting the 3200 m race as a GIF (CPU)", ExportSeconds(), 10, "s"},
            {"opening the replay shelf with 50 rides", FrameCopies("BM_ShelfOpen50"), 20, "frame copies"},
            {"wake-ups a second in a race, pointer moving", RaceWakeUps(), 40, "context switches"},
            {"allocations a race tick, pointer moving", RaceAllocations(), 5, "whole process"},
        };
        // A run of a few benchmarks (another desktop's presents) says nothing of the others.
        if (std::none_of(std::begin(goals), std::end(goals),
                         [](const Goal& g) { return g.figure.has_value(); }))
            return;
        std::printf("\nGoals, from this run:\n");
        for (const Goal& g : goals) {
            char goal[64];
            std::snprintf(goal, sizeof goal, "<= %g %s", g.limit, g.unit);
            if (!g.figure) {
                std::printf("  %-44s %9s    %-34s not measured\n", g.what, "-", goal);
                continue;
            }
            // A figure in seconds is said so, a count is bare; the rest are ratios.
            const std::string named(g.unit);
            const char* unit = named == "s"                                              ? "s"
                               : named == "context switches" || named == "whole process" ? " "
                                                                                         : "x";
            std::printf("  %-44s %9.2f %s  %-34s %s\n", g.what, *g.figure, unit, goal,
                        *g.figure <= g.limit ? "met" : "NOT met");
        }
        if (const Figure* plain = Find("BM_PlainSdlWakeUpsPointerMoving");
            plain != nullptr && plain->wakeUps) {
            std::printf(
                "  (the plain SDL program, a frame every 100 ms, the pointer moving: %.0f wake-ups a second,"
                " %.1f allocations a frame)\n",
                *plain->wakeUps, plain->allocations.value_or(0));
        }
    }

    std::vector<Result> results_;
    std::map<std::string, Figure> figures_;
    double frameCpu_ = 0;
    double frameReal_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
