#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

#include "platform/system/Clock.h"

// A clock that tests move by hand. While installed it replaces the engine's clock source, which
// restarts at 0; each reading then advances the time by the step (so busy waits end), and
// scripted readings, when queued, are returned first, in order. Sleeping through it advances the
// time by the sleep (or to the sleep's end) and returns at once. Other threads (the sound thread) may read it while the
// test moves it.
class ManualClock final : public platform::ClockSource {
public:
    explicit ManualClock(int32_t stepMilliseconds = 0);
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void advance(int32_t milliseconds);
    void setStep(int32_t milliseconds);
    // A step below a millisecond, for code that reads the clock many times per millisecond.
    void setStepMicroseconds(int64_t microseconds);
    // The next readings, in engine milliseconds, before the clock goes on from the last one.
    void script(std::initializer_list<int32_t> readings);
    int32_t readings() const;

    int64_t nanoseconds() override;
    void sleep(int64_t nanoseconds) override;
    // Moves the time on to the deadline without a reading of its own.
    void sleepUntil(int64_t deadline) override;
    // Milliseconds slept through this clock so far.
    int64_t sleptMilliseconds() const;
    // Sleeps through this clock so far, each call to sleep or sleepUntil that slept one.
    int32_t sleeps() const;

private:
    mutable std::mutex mutex;  // guards the fields below
    int64_t now = 0;
    int64_t step = 0;
    std::deque<int64_t> scripted;
    int32_t readCount = 0;
    int64_t slept = 0;
    int32_t sleepCount = 0;
    platform::ClockSource* previous = nullptr;
};
