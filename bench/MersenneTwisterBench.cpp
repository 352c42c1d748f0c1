/*
 * Times two things against their standard counterparts: drawing random numbers, beside
 * std::mt19937, and formatting short strings, narrow and wide, beside snprintf. Each benchmark
 * keeps its last result or running sum, and once the timed loop is over the other implementation
 * recomputes it. The "matches" counter is 1 only when both agree, so a fast but wrong result shows
 * up. The formatting benchmarks share one table of cases and pick theirs by index.
 */
#include <cstdio>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/MersenneTwister.h"

namespace {

constexpr unsigned kSeed = 20240611u;
// Draws per timed pass; a batch spreads the cost of the loop and of DoNotOptimize over 4096 draws.
constexpr int kDraws = 4096;

// Sum of the first `count` outputs of the other generator, for checking a timed run.
uint64_t PeerSum(int64_t count) {
    std::mt19937 peer(kSeed);
    uint64_t sum = 0;
    for (int64_t i = 0; i < count; ++i) {
        // The mask drops the top bit of the 32-bit output, since the comparison is with 31-bit
        // values: 0xFFFFFFFF counts as 0x7FFFFFFF.
        sum += peer() & 0x7FFFFFFFu;
    }
    return sum;
}

// The same replay in the other direction: starting from the same seed, it must draw exactly as
// many numbers as the timed run did.
uint64_t OurSum(int64_t count) {
    Lark::MersenneTwister ours;
    ours.Seed(kSeed);
    uint64_t sum = 0;
    for (int64_t i = 0; i < count; ++i) {
        sum += static_cast<uint64_t>(ours.Next());
    }
    return sum;
}

void MersenneTwisterNext(benchmark::State& state) {
    Lark::MersenneTwister generator;
    // Seeded once, outside the loop, so the sequence runs on across passes and the check can
    // replay it in one go.
    generator.Seed(kSeed);
    uint64_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kDraws; ++i) {
            sum += static_cast<uint64_t>(generator.Next());
        }
        benchmark::DoNotOptimize(sum);
    }
    const int64_t draws = static_cast<int64_t>(state.iterations()) * kDraws;
    state.SetItemsProcessed(draws);
    // The replay covers all passes: 1000 iterations mean 4,096,000 draws from a fresh seed.
    state.counters["matches"] = sum == PeerSum(draws) ? 1 : 0;
}

void StdMt19937(benchmark::State& state) {
    std::mt19937 generator(kSeed);
    uint64_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kDraws; ++i) {
            // Masked inside the timed loop too, so that the sum is comparable with OurSum.
            sum += generator() & 0x7FFFFFFFu;
        }
        benchmark::DoNotOptimize(sum);
    }
    const int64_t draws = static_cast<int64_t>(state.iterations()) * kDraws;
    state.SetItemsProcessed(draws);
    state.counters["matches"] = sum == OurSum(draws) ? 1 : 0;
}

BENCHMARK(MersenneTwisterNext);
BENCHMARK(StdMt19937);

// Typical formats of the framework: a rate line, a number, a fixed-point value, a file name.
struct FormatCase {
    // Plain function pointers, which the captureless lambdas below convert to; all three must
    // produce the same text.
    std::string (*ours)();
    std::u16string (*oursWide)();
    int (*peer)(char* buffer, size_t size);
};

// The order matters: the benchmarks registered below refer to these entries by position.
const FormatCase kFormatCases[] = {
        {[] { return Lark::Format("%s: %s Hz", "DrawFPS", " 60"); },
         [] { return Lark::Format(u"%s: %s Hz", u"DrawFPS", u" 60"); },
         [](char* buffer, size_t size) {
             return std::snprintf(buffer, size, "%s: %s Hz", "DrawFPS", " 60");
         }},
        {[] { return Lark::Format("%d", 123456); }, [] { return Lark::Format(u"%d", 123456); },
         [](char* buffer, size_t size) {
             return std::snprintf(buffer, size, "%d", 123456);
         }},
        {[] { return Lark::Format("%.2f", 3.14159); }, [] { return Lark::Format(u"%.2f", 3.14159); },
         [](char* buffer, size_t size) {
             return std::snprintf(buffer, size, "%.2f", 3.14159);
         }},
        {[] { return Lark::Format("data/levels/level_%i.xml", 12); },
         [] { return Lark::Format(u"data/levels/level_%i.xml", 12); },
         [](char* buffer, size_t size) {
             return std::snprintf(buffer, size, "data/levels/level_%i.xml", 12);
         }},
        {[] { return Lark::Format("%g %g", 0.1, 1234567.0); }, [] { return Lark::Format(u"%g %g", 0.1, 1234567.0); },
         [](char* buffer, size_t size) {
             // %g keeps six significant digits, so this gives "0.1 1.23457e+06".
             return std::snprintf(buffer, size, "%g %g", 0.1, 1234567.0);
         }},
};

std::string PeerText(const FormatCase& formatCase) {
    char buffer[161];
    // snprintf returns the full length even when it truncates, so a case's text must stay within
    // 160 characters for the length to be usable here.
    const int length = formatCase.peer(buffer, sizeof buffer);
    return std::string(buffer, static_cast<size_t>(length));
}

void LarkFormat(benchmark::State& state, int index) {
    const FormatCase& formatCase = kFormatCases[index];
    std::string text;
    for (auto _ : state) {
        text = formatCase.ours();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["matches"] = text == PeerText(formatCase) ? 1 : 0;
}

void LarkFormatWide(benchmark::State& state, int index) {
    const FormatCase& formatCase = kFormatCases[index];
    std::u16string text;
    for (auto _ : state) {
        text = formatCase.oursWide();
        benchmark::DoNotOptimize(text.data());
    }
    // The expected text is made narrow and then widened, so one snprintf call serves both
    // character widths.
    state.counters["matches"] = text == Lark::WidenString(PeerText(formatCase)) ? 1 : 0;
}

// The C library into a stack buffer, then into a string as Lark::Format returns one.
void Snprintf(benchmark::State& state, int index) {
    const FormatCase& formatCase = kFormatCases[index];
    std::string text;
    for (auto _ : state) {
        char buffer[161];
        const int length = formatCase.peer(buffer, sizeof buffer);
        // Copying into a string is timed as well, because Lark::Format also hands back a string.
        text.assign(buffer, static_cast<size_t>(length));
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["matches"] = text == formatCase.ours() ? 1 : 0;
}

// The second argument becomes part of the reported name, as in "LarkFormat/rate_line"; the last is
// the index into kFormatCases, so a reordered table needs new indices here.
BENCHMARK_CAPTURE(LarkFormat, rate_line, 0);
BENCHMARK_CAPTURE(LarkFormatWide, rate_line, 0);
BENCHMARK_CAPTURE(Snprintf, rate_line, 0);
BENCHMARK_CAPTURE(LarkFormat, int, 1);
BENCHMARK_CAPTURE(LarkFormatWide, int, 1);
BENCHMARK_CAPTURE(Snprintf, int, 1);
BENCHMARK_CAPTURE(LarkFormat, fixed2, 2);
BENCHMARK_CAPTURE(LarkFormatWide, fixed2, 2);
BENCHMARK_CAPTURE(Snprintf, fixed2, 2);
BENCHMARK_CAPTURE(LarkFormat, file_name, 3);
BENCHMARK_CAPTURE(LarkFormatWide, file_name, 3);
BENCHMARK_CAPTURE(Snprintf, file_name, 3);
BENCHMARK_CAPTURE(LarkFormat, general, 4);
BENCHMARK_CAPTURE(LarkFormatWide, general, 4);
BENCHMARK_CAPTURE(Snprintf, general, 4);

}  // namespace

// The first two strings repeat names registered above and must change with them.
VELLMARSH_BENCH_MAIN({"MersenneTwisterNext", "StdMt19937", 1.0, "std::mt19937"})
