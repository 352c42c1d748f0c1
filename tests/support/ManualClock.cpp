#include "support/ManualClock.h"

#include "engine/core/KEngineSystem.h"

namespace {
constexpr int64_t kNanosecondsPerMillisecond = 1'000'000;
}

ManualClock::ManualClock(int32_t stepMilliseconds) : step(stepMilliseconds * kNanosecondsPerMillisecond) {
    previous = platform::setClockSource(this);
    KEngineSystem::restartTimer();
    readCount = 0;
}

ManualClock::~ManualClock() {
    platform::setClockSource(previous);
    KEngineSystem::restartTimer();
}

void ManualClock::advance(int32_t milliseconds) {
    now += milliseconds * kNanosecondsPerMillisecond;
}

void ManualClock::setStep(int32_t milliseconds) {
    step = milliseconds * kNanosecondsPerMillisecond;
}

void ManualClock::script(std::initializer_list<int32_t> values) {
    for (const int32_t value : values) {
        scripted.push_back(value * kNanosecondsPerMillisecond);
    }
}

int64_t ManualClock::nanoseconds() {
    ++readCount;
    if (!scripted.empty()) {
        now = scripted.front();
        scripted.pop_front();
        return now;
    }
    const int64_t reading = now;
    now += step;
    return reading;
}

void ManualClock::sleep(int64_t nanoseconds) {
    if (nanoseconds > 0) {
        now += nanoseconds;
        slept += nanoseconds;
    }
}
