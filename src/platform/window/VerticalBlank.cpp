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
    const int64_t now = monotonicNanoseconds();
    heldRate = refreshRate > 0 ? refreshRate : kDefaultRate;
    if (presentStart != kNone) {
        meter.observe(presentStart, now);
    }
    presentStart = kNone;
    const int64_t due = lastRefresh == kNone ? now : lastRefresh + kNanosecondsPerSecond / heldRate;
    // A display that paces the presents itself brings each back at one of its refreshes, which
    // need not fall where the rate it says would put them: a hold to that rate on top of the
    // display's own wait would only miss its next refresh (a 144 Hz display saying 60 would show
    // frames two and three of its refreshes apart by turns, one a little faster than it says
    // would drop a frame whenever the two series drift apart).
    if (!loopPaced || meter.getPeriod() > 0 || now >= due) {
        lastRefresh = now;
        return;
    }
    sleepUntil(due);
    // The next refresh follows this one by a period, however late the sleep woke.
    lastRefresh = due;
}

void VerticalBlank::forget() {
    lastRefresh = kNone;
    presentStart = kNone;
    heldRate = 0;
    meter.forget();
}

void VerticalBlank::waitForLoop() {
    loopPaced = false;
}

void VerticalBlank::loopRuns() {
    loopPaced = true;
}

double VerticalBlank::getPresentRate() const {
    const int64_t period = meter.getPeriod();
    if (period > 0) {
        return static_cast<double>(kNanosecondsPerSecond) / static_cast<double>(period);
    }
    return heldRate;
}

}  // namespace platform
