#include "platform/window/VerticalBlank.h"

#include "platform/system/Clock.h"

namespace platform {

namespace {

constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;

}  // namespace

void VerticalBlank::presenting() {
    presentStart = monotonicNanoseconds();
}

void VerticalBlank::hold(int32_t refreshRate) {
    const int64_t period = kNanosecondsPerSecond / (refreshRate > 0 ? refreshRate : kDefaultRate);
    const int64_t now = monotonicNanoseconds();
    const int64_t due = lastRefresh == kNone ? now : lastRefresh + period;
    // A present that waited a good part of a refresh and came back just short of the next one was
    // held by a display whose refreshes run a little fast; one that came back well before it only
    // met a busy display server, and is held as if it had come back at once.
    const bool displayWaited = presentStart != kNone && now - presentStart >= period / 4 && due - now <= period / 4;
    presentStart = kNone;
    if (displayWaited || now >= due) {
        lastRefresh = now;
        return;
    }
    sleepUntil(due);
    // The next refresh follows this one by a period, however late the sleep woke.
    lastRefresh = due;
}

}  // namespace platform
