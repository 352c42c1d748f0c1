#pragma once

#include <cstdint>

namespace platform {

// Where the engine's clock reads the time. The real source is CLOCK_MONOTONIC; tests install a
// manual one.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    // Nanoseconds from an arbitrary origin; never decreases for the real source.
    virtual int64_t nanoseconds() = 0;
    // Lets the time pass; the real source sleeps the thread.
    virtual void sleep(int64_t nanoseconds);
    // Lets the time pass until the reading reaches deadline (no wait when it has); the real source
    // sleeps the thread on CLOCK_MONOTONIC.
    virtual void sleepUntil(int64_t deadline);
};

// The current reading of the installed source (the monotonic clock when none is installed).
int64_t monotonicNanoseconds();

// Sleeps through the installed source (Sleep: the frame cap's 1 ms steps).
void sleepMilliseconds(int32_t milliseconds);

// Sleeps through the installed source until its reading reaches deadline (nanoseconds on the scale
// of monotonicNanoseconds); returns at once when it has.
void sleepUntil(int64_t deadline);

// Installs a source (nullptr: the monotonic clock) and returns the one it replaces.
ClockSource* setClockSource(ClockSource* source);

}  // namespace platform
