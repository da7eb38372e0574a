// The benchmark program. Besides Google Benchmark's own table it prints every figure as a
// ratio to BM_FrameCopy, one plain 640 x 480 frame copy measured in the same run: the machine's
// speed and load cancel out, so figures from different machines and days compare.
#include <benchmark/benchmark.h>

#include <cstdio>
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
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean") continue;
            const std::string name = run.benchmark_name();
            if (name.rfind("BM_FrameCopy", 0) == 0) {
                frameCpu_ = cpu;
                frameReal_ = real;
            }
            results_.push_back({name, cpu, real});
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
    }

  private:
    struct Result {
        std::string name;
        double cpu;
        double real;
    };
    std::vector<Result> results_;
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
