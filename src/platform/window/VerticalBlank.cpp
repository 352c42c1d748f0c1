#include "platform/window/VerticalBlank.h"

#include "platform/system/Clock.h"

namespace platform {

namespace {

constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;

}  // namespace

void VerticalBlank::hold(int32_t refreshRate) {
    const int64_t period = kNanosecondsPerSecond / (refreshRate > 0 ? refreshRate : kDefaultRate);
    const int64_t now = monotonicNanoseconds();
    const int64_t due = lastRefresh == kNone ? now : lastRefresh + period;
    if (now >= due) {
        lastRefresh = now;
        return;
    }
    sleepUntil(due);
    // The next refresh follows this one by a period, however late the sleep woke.
    lastRefresh = due;
}

}  // namespace platform
