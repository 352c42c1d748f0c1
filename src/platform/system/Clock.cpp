/*
 * Reads and waits on one process-wide clock. monotonicNanoseconds and the two free sleep functions
 * load the installed source atomically and hand the call to it, or go straight to the system when
 * the pointer is null. The source is not owned here: it must outlive any call that has already
 * loaded it, even after setClockSource has replaced it.
 */
#include "platform/system/Clock.h"

#include <atomic>
#include <cerrno>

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

namespace {

void sleepThread(int64_t nanoseconds) {
    if (nanoseconds <= 0) {
        return;
    }
    timespec duration{};
    duration.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000);
    duration.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
    // nanosleep writes the time left back into duration, so after a signal only the rest is slept.
    while (nanosleep(&duration, &duration) != 0 && errno == EINTR) {
    }
}

void sleepThreadUntil(int64_t deadline) {
    timespec until{};
    until.tv_sec = static_cast<time_t>(deadline / 1'000'000'000);
    until.tv_nsec = static_cast<long>(deadline % 1'000'000'000);
    // Both fields are tested because division rounds towards zero: a deadline of -1 gives tv_sec 0
    // and tv_nsec -1.
    if (until.tv_sec < 0 || until.tv_nsec < 0) {
        return;
    }
    // clock_nanosleep returns the error number; an absolute sleep resumes as it was after a signal.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

}  // namespace

void ClockSource::sleep(int64_t nanoseconds) {
    sleepThread(nanoseconds);
}

void ClockSource::sleepUntil(int64_t deadline) {
    // Measured on this source's own reading; a deadline already reached gives zero or less, on
    // which the base sleep returns at once.
    sleep(deadline - nanoseconds());
}

void sleepMilliseconds(int32_t milliseconds) {
    if (milliseconds <= 0) {
        return;
    }
    const int64_t nanoseconds = static_cast<int64_t>(milliseconds) * 1'000'000;
    ClockSource* const source = installedSource.load(std::memory_order_acquire);
    if (source != nullptr) {
        source->sleep(nanoseconds);
        return;
    }
    sleepThread(nanoseconds);
}

void sleepUntil(int64_t deadline) {
    ClockSource* const source = installedSource.load(std::memory_order_acquire);
    if (source != nullptr) {
        source->sleepUntil(deadline);
        return;
    }
    sleepThreadUntil(deadline);
}

ClockSource* setClockSource(ClockSource* source) {
    return installedSource.exchange(source);
}

}  // namespace platform
