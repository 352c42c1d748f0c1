// Uncontended enter and leave of a critical section against std::recursive_mutex. Each run counts
// the increments it made under the lock; "matches" is 1 when that count equals the iterations.
#include <cstdint>
#include <mutex>

#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "engine/core/KEngineLock.h"

namespace {

// Two pairs of benchmarks time a lock taken once and a lock taken twice by the same thread. Each
// loop raises a plain counter while the lock is held, and the total is compared with the iteration
// count once the loop has ended. No thread count is requested at registration, so a single thread
// runs each loop.
void reportCount(benchmark::State& state, int64_t counted) {
    state.counters["matches"] = counted == static_cast<int64_t>(state.iterations()) ? 1 : 0;
}

void enterLeaveSection(benchmark::State& state) {
    KEngineLock::Section section;
    KEngineLock::init(section);
    int64_t counted = 0;
    for (auto _ : state) {
        KEngineLock::enter(section);
        ++counted;
        // Making the counter observable on each pass keeps the compiler from folding the
        // increments into one addition after the loop.
        benchmark::DoNotOptimize(counted);
        KEngineLock::leave(section);
    }
    KEngineLock::destroy(section);
    reportCount(state, counted);
}

void lockUnlockRecursiveMutex(benchmark::State& state) {
    std::recursive_mutex mutex;
    int64_t counted = 0;
    for (auto _ : state) {
        mutex.lock();
        ++counted;
        benchmark::DoNotOptimize(counted);
        mutex.unlock();
    }
    reportCount(state, counted);
}

void enterTwiceSection(benchmark::State& state) {
    KEngineLock::Section section;
    int64_t counted = 0;
    for (auto _ : state) {
        KEngineLock::enter(section);
        // The second entry is made while this thread already holds the section, so it measures
        // nested entry. The counter rises once per pass, not once per entry, which keeps it equal
        // to the iterations.
        KEngineLock::enter(section);
        ++counted;
        benchmark::DoNotOptimize(counted);
        KEngineLock::leave(section);
        KEngineLock::leave(section);
    }
    reportCount(state, counted);
}

void lockTwiceRecursiveMutex(benchmark::State& state) {
    std::recursive_mutex mutex;
    int64_t counted = 0;
    for (auto _ : state) {
        mutex.lock();
        mutex.lock();
        ++counted;
        benchmark::DoNotOptimize(counted);
        // The mutex counts its owner's locks, so this first unlock leaves it held and the second
        // one releases it.
        mutex.unlock();
        mutex.unlock();
    }
    reportCount(state, counted);
}

}  // namespace

BENCHMARK(enterLeaveSection);
BENCHMARK(lockUnlockRecursiveMutex);
BENCHMARK(enterTwiceSection);
BENCHMARK(lockTwiceRecursiveMutex);

VELLMARSH_BENCH_MAIN({"enterLeaveSection", "lockUnlockRecursiveMutex", 1.0, "std::recursive_mutex"},
                     {"enterTwiceSection", "lockTwiceRecursiveMutex", 1.0, "std::recursive_mutex"})
