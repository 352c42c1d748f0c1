/*
 * Collects timing marks and folds them into totals per timer name. All functions work on one
 * shared state: AddProfilerSample appends to its list, ApplyProfilerSamples drains the list in
 * order and books its own duration as overhead, and StopProfiler takes that overhead off the
 * measured span. The report reads the total that StopProfiler stored, so it is meaningful after a
 * stop.
 */
#include "framework/app/Profiler.h"

#include <algorithm>
#include <map>
#include <vector>

#include "framework/app/LarkAppBase.h"
#include "framework/core/LarkFormat.h"

namespace Lark {

namespace {

// The start time belongs to the outermost open begin; depth tells how many begins still wait for
// their end.
struct ProfilerTimer {
    int32_t start = 0;
    uint32_t total = 0;
    uint32_t longest = 0;
    int32_t depth = 0;
    int32_t calls = 0;
};

struct ProfilerState {
    bool enabled = false;
    int32_t startTime = 0;
    uint32_t totalTime = 0;
    int32_t overhead = 0;
    std::vector<ProfilerSample> samples;
    std::map<std::string, ProfilerTimer> timers;
};

ProfilerState& State() {
    // Built on first use, so it is ready even when called during the start-up of another file's
    // globals.
    static ProfilerState state;
    return state;
}

// Reading the time also advances the application clock, as GetAppTime does both.
int32_t Now() {
    return gAppBase != nullptr ? gAppBase->GetAppTime() : 0;
}

}  // namespace

bool IsProfilerEnabled() {
    return State().enabled;
}

void StartProfiler() {
    ProfilerState& state = State();
    state.timers.clear();
    state.samples.clear();
    state.overhead = 0;
    state.enabled = true;
    state.startTime = Now();
}

void StopProfiler() {
    // Has to come first: it adds the last folding time to the overhead subtracted below. With a
    // start at 1000, a stop at 6000 and 200 ms of overhead, the total is 4800.
    ApplyProfilerSamples();
    ProfilerState& state = State();
    state.enabled = false;
    const int64_t total = static_cast<int64_t>(Now()) - state.overhead - state.startTime;
    state.totalTime = total > 0 ? static_cast<uint32_t>(total) : 0;
}

void AddProfilerSample(const ProfilerSample& sample) {
    if (State().enabled) {
        State().samples.push_back(sample);
    }
}

void ApplyProfilerSamples() {
    ProfilerState& state = State();
    const int32_t start = Now();
    for (const ProfilerSample& sample : state.samples) {
        ApplyProfilerSample(sample);
    }
    state.samples.clear();
    state.overhead += Now() - start;
}

void ApplyProfilerSample(const ProfilerSample& sample) {
    std::map<std::string, ProfilerTimer>& timers = State().timers;
    if (sample.begin != 0) {
        ProfilerTimer& timer = timers[sample.name];
        ++timer.calls;
        // Nested marks of one name make one run: begins at 10 and 15 with ends at 20 and 40 add 30
        // ms once, but count two calls.
        if (++timer.depth == 1) {
            timer.start = sample.time;
        }
        return;
    }
    const auto found = timers.find(sample.name);
    if (found == timers.end()) {
        return;
    }
    ProfilerTimer& timer = found->second;
    if (--timer.depth == 0) {
        const uint32_t elapsed = static_cast<uint32_t>(sample.time - timer.start);
        timer.total += elapsed;
        timer.longest = std::max(timer.longest, elapsed);
    }
}

std::string GetProfilerReport() {
    const ProfilerState& state = State();
    std::string report = Format("Total Time: %u ms\n", state.totalTime);
    for (const auto& [name, timer] : state.timers) {
        // A run too short to measure shows every share as 0.
        const double share = state.totalTime > 0 ? 100.0 * timer.total / state.totalTime : 0.0;
        // Nested calls count in the divisor too: 30 ms over two calls gives an average of 15.
        const double average = timer.calls > 0 ? static_cast<double>(timer.total) / timer.calls : 0.0;
        report += Format("%s (%d calls, %%%.2f time): %u ms (%.2f avg, %u longest)\n", name, timer.calls, share,
                         timer.total, average, timer.longest);
    }
    return report;
}

}  // namespace Lark
