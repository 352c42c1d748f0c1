/*
 * Measures how often Tick is called: ticks are counted in a window of application time, and the
 * tick that finds the window over turns the count into a rate and opens the next one. Because only
 * Tick closes a window, the last rate stays on show when the events stop.
 */
#include "framework/app/RateCounter.h"

#include <utility>

#include "framework/app/LarkAppBase.h"
#include "framework/core/LarkFormat.h"

namespace Lark {

namespace {

// A window closes after more than this many ms.
constexpr uint32_t kWindowMs = 1000;

}  // namespace

RateCounter gDrawCounter(u"DrawFPS");
RateCounter gDirtyDrawCounter(u"DirtyFPS");
RateCounter gUpdateCounter(u"Update  FPS");
RateCounter gFrameUpdateCounter(u"UpdateF FPS");

RateCounter::RateCounter(std::u16string name) : name(std::move(name)) {
}

void RateCounter::Tick() {
    if (gAppBase == nullptr) {
        return;
    }
    const uint32_t now = static_cast<uint32_t>(gAppBase->GetAppTime());
    if (windowStart == 0) {
        windowStart = now;
        count = 0;
        return;
    }
    // Unsigned subtraction keeps the span right when the clock wraps.
    const uint32_t elapsed = now - windowStart;
    if (elapsed > kWindowMs) {
        // Scaled to exactly one second: 60 ticks in 1010 ms give 59.4, stored as 59.
        rate = static_cast<int32_t>(static_cast<double>(kWindowMs) / elapsed * count);
        count = 0;
        windowStart = now;
    }
    // The tick that closes a window is counted as the first of the new one.
    ++count;
}

std::u16string RateCounter::Describe() const {
    const std::u16string shown = rate != 0 ? Format(u"%3d", rate) : std::u16string(u"-");
    return Format(u"%s: %s Hz", name, shown);
}

}  // namespace Lark
