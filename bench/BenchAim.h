#pragma once

#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

// Prints the time per iteration since start, in milliseconds under the given name, beside the aim
// it is measured against ("aim_ms", and "within_aim" 1 when under it).
inline void ReportAgainstAim(benchmark::State& state, std::chrono::steady_clock::time_point start,
                             const std::string& name, double aimMilliseconds) {
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    const double perIteration = state.iterations() > 0 ? elapsed.count() / static_cast<double>(state.iterations()) : 0;
    state.counters[name] = perIteration;
    state.counters["aim_ms"] = aimMilliseconds;
    state.counters["within_aim"] = perIteration < aimMilliseconds ? 1 : 0;
}
