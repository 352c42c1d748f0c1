#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/core/KEngineLog.h"
#include "engine/core/KEngineSystem.h"
#include "engine/render/KWindow.h"
#include "platform/system/Clock.h"

namespace {

constexpr int64_t kNanosecondsPerMillisecond = 1'000'000;
// The wait spins through its last millisecond: waking from a sleep may come late by about that.
constexpr int64_t kSpinNanoseconds = kNanosecondsPerMillisecond;
// A wait that pumps messages wakes at least this often to pump them.
constexpr int64_t kPumpNanoseconds = kNanosecondsPerMillisecond;

std::atomic<bool> timerInitialised{false};
std::atomic<int64_t> counterStart{0};
std::mutex timerMutex;

// Nanoseconds since the clock started: one reading of the clock source.
int64_t elapsedNanoseconds() {
    if (!timerInitialised.load(std::memory_order_acquire)) {
        KEngineSystem::initTimer();
    }
    return platform::monotonicNanoseconds() - counterStart.load(std::memory_order_relaxed);
}

// Truncated to 32 bits, wrapping as the millisecond clock always has.
int32_t toMilliseconds(int64_t elapsed) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(elapsed / kNanosecondsPerMillisecond)));
}

}  // namespace

void KEngineSystem::initTimer() {
    const std::lock_guard<std::mutex> lock(timerMutex);
    if (timerInitialised.load(std::memory_order_acquire)) {
        return;
    }
    counterStart.store(platform::monotonicNanoseconds(), std::memory_order_relaxed);
    timerInitialised.store(true, std::memory_order_release);
    KEngineLog::log("System: using high-performance counter");
}

void KEngineSystem::restartTimer() {
    const std::lock_guard<std::mutex> lock(timerMutex);
    counterStart.store(platform::monotonicNanoseconds(), std::memory_order_relaxed);
    timerInitialised.store(true, std::memory_order_release);
}

int32_t KEngineSystem::getMilliseconds() {
    return toMilliseconds(elapsedNanoseconds());
}

void KEngineSystem::wait(int32_t milliseconds, bool pump) {
    const int64_t startNanoseconds = elapsedNanoseconds();
    const int32_t start = toMilliseconds(startNanoseconds);
    // The millisecond clock reads start + milliseconds from this moment on; the sleep ends a
    // millisecond before it and the rest is spun, so that the wait still ends on the millisecond.
    const int64_t end = (startNanoseconds / kNanosecondsPerMillisecond + milliseconds) * kNanosecondsPerMillisecond;
    const int64_t spinFrom = end - kSpinNanoseconds;
    for (;;) {
        const int64_t now = elapsedNanoseconds();
        const int32_t elapsed =
                static_cast<int32_t>(static_cast<uint32_t>(toMilliseconds(now)) - static_cast<uint32_t>(start));
        if (pump && elapsed >= 0) {
            if (KWindow* const window = getCurrentWindow()) {
                window->pumpMessages();
            }
        }
        if (elapsed < 0 || elapsed >= milliseconds) {
            return;
        }
        if (now < spinFrom) {
            const int64_t wake = pump ? std::min(spinFrom, now + kPumpNanoseconds) : spinFrom;
            platform::sleepUntil(counterStart.load(std::memory_order_relaxed) + wake);
        }
    }
}
