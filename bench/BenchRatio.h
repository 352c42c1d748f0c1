#pragma once

// The ratios of the benchmarks' times, printed after a program's benchmarks have run: our code's
// time over its peer's, from the same run, with the aim beside each ("within_aim" 1 when the
// ratio is at most the aim), so that one run of scripts/bench shows every gap. A comparison whose
// peer is our own code, or does other work, says so in its label.
//
//     VELLMARSH_BENCH_MAIN({"BM_Ours", "BM_Peer", 1.5, "SDL_ConvertPixels"})
//
// The time taken is the median's when the benchmarks repeat: the real time per iteration for
// benchmarks that use real or manual time, the CPU time for the others (the whole process's, every
// thread's, for benchmarks that measure it with MeasureProcessCPUTime).

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

struct Ratio {
    std::string ours;
    std::string peer;
    // At most this; 0 where no aim was set (the "peer" is our own code or does other work).
    double aim = 1.0;
    // What the peer is; "our own ..." or "does other work: ..." where it is not a peer.
    std::string label;
};

// Reports as the console does and keeps each benchmark's time.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") {
                continue;
            }
            const std::string name = run.run_type == Run::RT_Aggregate ? run.run_name.str() : run.benchmark_name();
            // The time the benchmark reports first: real (or manual) time where it asked for it, CPU
            // time otherwise (the process's where it asked for that), which a machine busy with other
            // work disturbs less.
            const std::string& timeType = run.run_name.time_type;
            const bool real = timeType.find("real_time") != std::string::npos ||
                              timeType.find("manual_time") != std::string::npos;
            const double seconds = (real ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) *
                                   benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Aggregate || times.count(name) == 0) {
                times[name] = seconds;
            }
        }
    }

    // Prints the ratios whose two benchmarks ran (a filter may have left some out).
    void PrintRatios(const std::vector<Ratio>& ratios) const {
        for (const Ratio& ratio : ratios) {
            const auto ours = times.find(ratio.ours);
            const auto peer = times.find(ratio.peer);
            if (ours == times.end() || peer == times.end() || peer->second <= 0) {
                continue;
            }
            const double value = ours->second / peer->second;
            if (ratio.aim > 0) {
                std::printf("ratio %s / %s = %.2f  aim <= %.2f  within_aim %d  (peer: %s)\n", ratio.ours.c_str(),
                            ratio.peer.c_str(), value, ratio.aim, value <= ratio.aim ? 1 : 0, ratio.label.c_str());
            } else {
                std::printf("ratio %s / %s = %.2f  no aim  (%s)\n", ratio.ours.c_str(), ratio.peer.c_str(), value,
                            ratio.label.c_str());
            }
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> times;
};

// Adds the fastest and the slowest of a benchmark's repetitions to its mean, median and spread, so
// that its output shows the range the median was taken from.
inline void withRange(benchmark::internal::Benchmark* run) {
    run->ComputeStatistics("min", [](const std::vector<double>& values) {
        return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
    });
    run->ComputeStatistics("max", [](const std::vector<double>& values) {
        return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
    });
}

inline int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(ratios);
    benchmark::Shutdown();
    return 0;
}

// As runWithRatios, with the runs of every benchmark shuffled together, so that a machine that
// slows down or speeds up during the run weighs on both sides of a ratio alike (most useful with
// repetitions, whose median the ratio takes). An option given on the command line still wins.
inline int runShuffledWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleaving.data());
    return runWithRatios(static_cast<int>(arguments.size()), arguments.data(), ratios);
}

}  // namespace bench

#define VELLMARSH_BENCH_MAIN(...)                               \
    int main(int argc, char** argv) {                           \
        return bench::runWithRatios(argc, argv, {__VA_ARGS__}); \
    }
