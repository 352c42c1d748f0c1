#include "platform/system/Clock.h"

#include <atomic>

#include <time.h>

namespace platform {

namespace {
std::atomic<ClockSource*> installedSource{nullptr};
}

int64_t monotonicNanoseconds() {
    ClockSource* const source = installedSource.load(std::memory_order_acquire);
    if (source != nullptr) {
        return source->nanoseconds();
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

ClockSource* setClockSource(ClockSource* source) {
    return installedSource.exchange(source);
}

}  // namespace platform
