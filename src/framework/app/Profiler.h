#pragma once

#include <cstdint>
#include <string>

// A profiler of named timers. Samples (begin and end marks with the application time) wait in a
// list until ApplyProfilerSamples, which folds them into the timers outside the measured time;
// StopProfiler applies what is left and fixes the total. Times are application ms.
namespace Lark {

struct ProfilerSample {
    std::string name;
    int32_t time = 0;
    // 1 begin, 0 end.
    uint8_t begin = 0;
};

bool IsProfilerEnabled();
// Forgets every timer and sample and starts measuring.
void StartProfiler();
void StopProfiler();
// Queues a sample while the profiler runs.
void AddProfilerSample(const ProfilerSample& sample);
void ApplyProfilerSamples();
// A begin counts a call and, outside any nesting of the same timer, starts it; an end of the
// outermost nesting adds the time since that start. An end without a timer is ignored.
void ApplyProfilerSample(const ProfilerSample& sample);
// "Total Time: <ms> ms\n", then per timer in the order of the names' bytes:
// "<name> (<calls> calls, %<share> time): <ms> ms (<average> avg, <longest> longest)\n".
std::string GetProfilerReport();

}  // namespace Lark
