/*
 * Keeps a nanosecond count that moves when it is read, slept through or advanced, so tests do not
 * wait on real time. A reading takes the first scripted value if one is queued; otherwise it
 * returns the current time and then adds the step. Both paths count as readings, and sleeps are
 * tallied apart.
 */
#include "support/ManualClock.h"

#include "engine/core/KEngineSystem.h"

namespace {
constexpr int64_t kNanosecondsPerMillisecond = 1'000'000;
}

ManualClock::ManualClock(int32_t stepMilliseconds) : step(stepMilliseconds * kNanosecondsPerMillisecond) {
    previous = platform::setClockSource(this);
    // Restarted after the swap so that the timer works from this clock. Readings it takes are
    // dropped from the count below, though now keeps any steps they added.
    KEngineSystem::restartTimer();
    readCount = 0;
}

ManualClock::~ManualClock() {
    platform::setClockSource(previous);
    // Without this the timer would still hold a start taken from this clock.
    KEngineSystem::restartTimer();
}

void ManualClock::advance(int32_t milliseconds) {
    const std::lock_guard<std::mutex> lock(mutex);
    now += milliseconds * kNanosecondsPerMillisecond;
}

void ManualClock::setStep(int32_t milliseconds) {
    const std::lock_guard<std::mutex> lock(mutex);
    step = milliseconds * kNanosecondsPerMillisecond;
}

void ManualClock::setStepMicroseconds(int64_t microseconds) {
    const std::lock_guard<std::mutex> lock(mutex);
    // A value of 250 gives 250,000 ns, so four readings make a millisecond.
    step = microseconds * 1000;
}

void ManualClock::script(std::initializer_list<int32_t> values) {
    const std::lock_guard<std::mutex> lock(mutex);
    for (const int32_t value : values) {
        scripted.push_back(value * kNanosecondsPerMillisecond);
    }
}

int32_t ManualClock::readings() const {
    const std::lock_guard<std::mutex> lock(mutex);
    return readCount;
}

int64_t ManualClock::sleptMilliseconds() const {
    const std::lock_guard<std::mutex> lock(mutex);
    return slept / kNanosecondsPerMillisecond;
}

int32_t ManualClock::sleeps() const {
    const std::lock_guard<std::mutex> lock(mutex);
    return sleepCount;
}

int64_t ManualClock::nanoseconds() {
    const std::lock_guard<std::mutex> lock(mutex);
    ++readCount;
    if (!scripted.empty()) {
        // A scripted value sets the time outright, even backwards, and adds no step: after
        // script({5, 7}) with a step of 1 ms the readings are 5, 7, 7, 8 ms.
        now = scripted.front();
        scripted.pop_front();
        return now;
    }
    const int64_t reading = now;
    now += step;
    return reading;
}

void ManualClock::sleep(int64_t nanoseconds) {
    const std::lock_guard<std::mutex> lock(mutex);
    if (nanoseconds > 0) {
        now += nanoseconds;
        slept += nanoseconds;
        ++sleepCount;
    }
}

void ManualClock::sleepUntil(int64_t deadline) {
    const std::lock_guard<std::mutex> lock(mutex);
    // A deadline already reached is not counted as a sleep. From 3 ms to a deadline of 10 ms,
    // slept grows by 7 ms.
    if (deadline > now) {
        slept += deadline - now;
        now = deadline;
        ++sleepCount;
    }
}
