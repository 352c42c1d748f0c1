#include <atomic>
#include <mutex>

#include "engine/core/KEngineLog.h"
#include "engine/core/KEngineSystem.h"
#include "engine/render/KWindow.h"
#include "platform/system/Clock.h"

namespace {

std::atomic<bool> timerInitialised{false};
std::atomic<int64_t> counterStart{0};
std::mutex timerMutex;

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
    if (!timerInitialised.load(std::memory_order_acquire)) {
        initTimer();
    }
    const int64_t elapsed = platform::monotonicNanoseconds() - counterStart.load(std::memory_order_relaxed);
    // Truncated to 32 bits, wrapping as the millisecond clock always has.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(elapsed / 1'000'000)));
}

void KEngineSystem::wait(int32_t milliseconds, bool pump) {
    const int32_t start = getMilliseconds();
    for (;;) {
        const int32_t elapsed =
                static_cast<int32_t>(static_cast<uint32_t>(getMilliseconds()) - static_cast<uint32_t>(start));
        if (pump && elapsed >= 0) {
            if (KWindow* const window = getCurrentWindow()) {
                window->pumpMessages();
            }
        }
        if (elapsed < 0 || elapsed >= milliseconds) {
            return;
        }
    }
}
